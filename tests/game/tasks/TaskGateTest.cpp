// A gated interactable stays in the house at every task, but the player's aim and action
// reach it only while its own task is current: the exhaust button, which finishes whatever
// task is current, pressed at another task does nothing.
#include <gtest/gtest.h>

#include "game/fixtures/Exhaust_Btn.h"
#include "game/interaction/PlayerManager.h"
#include "support/RuleScene.h"

namespace {

// The button 2 m straight ahead of the player's camera (which looks along +Z).
constexpr const char* kScene = R"([
  {"name": "Exhaust", "position": [0, 1.45, 2], "layer": 8, "components": [
    {"type": "BoxCollider", "fields": {"size": [0.3, 0.3, 0.05]}},
    {"type": "Exhaust_Btn"},
    {"type": "TaskGate", "fields": {"task": "Tasks/T3:Task"}}]}
])";

class Gate : public test::RuleScene {
 protected:
  Tamsel::PlayerManager* player() { return comp<Tamsel::PlayerManager>("Player"); }
  Exhaust_Btn* button() { return comp<Exhaust_Btn>("Exhaust"); }
  // Aims for a step, then presses the action as the HUD's button does.
  void press() {
    step(2);
    player()->DoAction();
  }
};

TEST_F(Gate, TheButtonActsOnlyAtItsOwnTaskAndStaysInTheHouse) {
  build(kScene);
  struct Case {
    int task;
    bool acts;
  };
  for (const Case c : {Case{2, false}, Case{4, false}, Case{3, true}}) {
    SCOPED_TRACE("task " + std::to_string(c.task));
    atTask(c.task);
    step(2);
    EXPECT_EQ(actionShown(), c.acts) << "the action button follows the gate";
    const bool before = button()->status();
    press();
    EXPECT_EQ(currentTask(), c.acts ? c.task + 1 : c.task);
    EXPECT_EQ(button()->status(), c.acts ? !before : before);
    EXPECT_TRUE(active("Exhaust"));
  }
}

TEST_F(Gate, AnActionAimedBeforeTheTaskMovedOnDoesNothing) {
  build(kScene);
  atTask(3);
  step(2);
  ASSERT_TRUE(actionShown());
  atTask(4);  // finished elsewhere between the aim and the press
  player()->DoAction();
  EXPECT_EQ(currentTask(), 4);
}

}  // namespace
