/*
 * Finds the world's UiSystem service, or creates and adds it on first use.
 */
#include "engine/ui/UiSystem.h"

#include <memory>

namespace eng::ui {

UiSystem& UiSystem::of(World& world) {
  if (auto* s = world.service<UiSystem>()) return *s;
  return world.addService(std::make_unique<UiSystem>(world));
}

}  // namespace eng::ui
