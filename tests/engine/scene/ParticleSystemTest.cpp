/*
 * Steps two particle systems through 0.1 s frames in one world, one set to end after a single
 * cycle and one left looping, and checks whether each plays after activation, run-out, a manual
 * restart and deactivation.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/scene/ParticleSystem.h"

namespace {

TEST(ParticleSystem, OneCycleEndsAfterItsDurationAndALoopGoesOn) {
  eng::World world;
  auto* g = world.createObject("Smoke");
  g->setActive(false);
  auto* once = g->addComponent<eng::ParticleSystem>();
  once->duration = 1;
  once->looping = false;
  auto* loop = world.createObject("Sparkle")->addComponent<eng::ParticleSystem>();
  loop->duration = 1;
  EXPECT_TRUE(loop->isPlaying()) << "playOnAwake";
  EXPECT_FALSE(once->isPlaying());
  g->setActive(true);
  EXPECT_TRUE(once->isPlaying());

  world.runFrames(9, 0.1);
  EXPECT_TRUE(once->isPlaying());
  world.runFrames(6, 0.1);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_TRUE(loop->isPlaying());
  // 15 frames of 0.1 s make 1.5 s, and wrapping at duration 1 leaves 0.5.
  EXPECT_NEAR(loop->time(), 0.5f, 1e-4f);

  loop->stop();
  EXPECT_FALSE(loop->isPlaying());
  loop->play();
  EXPECT_EQ(loop->time(), 0.0f);
  g->setActive(false);
  EXPECT_FALSE(once->isPlaying()) << "a disabled system stops";
}

}  // namespace
