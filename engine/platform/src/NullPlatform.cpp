/*
 * Stands in for a real platform: windows are NullWindow objects, and events come from a queue that
 * each poll empties.
 */
#include "engine/platform/NullPlatform.h"

namespace eng {

Result<std::unique_ptr<Window>> NullPlatform::createWindow(const WindowSettings& settings) {
  return std::unique_ptr<Window>(std::make_unique<NullWindow>(settings));
}

void NullPlatform::pollEvents(std::vector<PlatformEvent>& out) {
  for (auto& e : queue_) out.push_back(std::move(e));
  queue_.clear();
}

}  // namespace eng
