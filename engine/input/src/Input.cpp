#include "engine/input/Input.h"

namespace eng {

InputState& InputState::of(World& world) {
  if (auto* s = world.service<InputState>()) return *s;
  return world.addService(std::make_unique<InputState>());
}

}  // namespace eng
