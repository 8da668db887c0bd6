// WorldState<T>: one T kept by a world, for the game state that belongs to one play of the
// game rather than to the process (the alert HUD's and the captions' registration, the ad
// facade's record of requests and promised rewards). It goes with its world, so a new world
// starts clean without a reset. Main thread only.
#pragma once
#include <memory>

#include "engine/core/World.h"

namespace Tamsel {

template <class T>
class WorldState final : public eng::WorldService {
 public:
  // The world's T, made on first use.
  static T& of(eng::World& world) {
    if (auto* s = world.service<WorldState>()) return s->value_;
    return world.addService(std::make_unique<WorldState>()).value_;
  }
  // The current world's T; null without a current world.
  static T* ofCurrent() {
    eng::World* w = eng::World::current();
    return w ? &of(*w) : nullptr;
  }

 private:
  T value_{};
};

}  // namespace Tamsel
