/*
 * Finds the world's control preferences, adding a default set when none exists.
 */
#include "engine/input/PlayerControls.h"

namespace eng {

PlayerControls& PlayerControls::of(World& world) {
  if (auto* s = world.service<PlayerControls>()) return *s;
  return world.addService(std::make_unique<PlayerControls>());
}

}  // namespace eng
