/*
 * Puts a character into states by number, both by a direct call and through the method found in
 * the type registry, which is the way scene events reach it. Numbers outside 0 to 6 must leave the
 * state alone and log a warning. The constructor registers the game types first, because the
 * registry lookups depend on them. The world is never stepped, since SetState takes effect at
 * once.
 */
#include "game/ai/Ai_Scripted.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"

namespace {

using Tamsel::States;

class ScriptedState : public ::testing::Test {
 protected:
  ScriptedState() {
    Tamsel::registerGameTypes(eng::TypeRegistry::instance());
    ai = world.createObject("Walker")->addComponent<Tamsel::Ai_Scripted>();
  }
  eng::World world;
  Tamsel::Ai_Scripted* ai = nullptr;
};

TEST_F(ScriptedState, SceneEventsSetAnyStateByNumber) {
  for (int s = 0; s <= 6; ++s) {
    ai->SetState(s);
    EXPECT_EQ(static_cast<int>(ai->currentState), s);
  }
  const eng::MethodDesc* m = ai->type().findMethod("SetState");
  ASSERT_TRUE(m);
  m->call(*ai, eng::Value(3));
  EXPECT_EQ(ai->currentState, States::Chasing);
}

TEST_F(ScriptedState, ANumberThatIsNoStateIsRefused) {
  ai->SetState(static_cast<int>(States::Attack));
  eng::LogCapture log;
  for (int bad : {-1, 7, 42}) ai->SetState(bad);
  EXPECT_EQ(ai->currentState, States::Attack);
  EXPECT_EQ(log.count(eng::LogLevel::Warning, "Walker: Ai_Scripted.SetState: no state 7"), 1);
  // Three refused numbers give three lines in total, so each refusal logs exactly once.
  EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(ScriptedState, TheBaseCannotBeCreatedFromSceneData) {
  EXPECT_FALSE(eng::TypeRegistry::instance().find("Ai_System")->create);
  EXPECT_TRUE(eng::TypeRegistry::instance().find("Ai_Scripted")->create);
}

}  // namespace
