// A world with a TweenService and one object at the origin, driven in 1/8 s frames (exact in
// binary, so tween ends fall on frame boundaries).
#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/TweenService.h"
#include "support/Recorder.h"

namespace test {

inline constexpr double kFrame = 0.125;

class TweenFixture : public ::testing::Test, public WorldFixture {
 protected:
  TweenFixture() : tweens(world.addService(std::make_unique<eng::TweenService>())), obj(world.createObject("Obj")) {}
  void frames(int n, double dt = kFrame) { world.runFrames(n, dt); }
  float x() const { return obj->transform().localPosition().x; }

  eng::TweenService& tweens;
  eng::GameObject* obj;
};

}  // namespace test
