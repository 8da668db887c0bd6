// The world's tween service for gameplay code, added on first use.
#pragma once
#include "engine/core/World.h"
#include "engine/tween/TweenService.h"

namespace Tamsel {

inline eng::TweenService& Tweens(eng::World& world) {
  if (auto* t = world.service<eng::TweenService>()) return *t;
  return world.addService(std::make_unique<eng::TweenService>());
}

}  // namespace Tamsel
