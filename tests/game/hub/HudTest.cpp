/*
 * Plays the HUD's pop-up, objective bar, hint button and crosshair on a small scene built from
 * JSON text, and checks what is visible at chosen moments. A dialogue types its text, holds, then
 * collapses and runs its action; a new task's objective goes through the same pop-up and then
 * shows the bar through Init_Hint. The tests share this timeline, so those that start their own
 * dialogue or hint first wait until the objective's has finished.
 */
#include <gtest/gtest.h>

#include "support/GameplayFixture.h"

namespace {

using eng::Color;

// The hub with one task and the HUD pieces these rules drive: the crosshair, the action and
// hint buttons, the pop-up dialogue and the objective bar.
constexpr const char* kHud = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager",
    "fields": {"player": "Player", "playerCamera": "Player/Camera", "UI": "HUD"}},
    {"type": "TaskManager", "fields": {"tasks": ["Tasks/Task0:Task"]}}]},
  {"name": "Player", "position": [0, 0.85, 0],
   "components": [{"type": "CharacterController"}, {"type": "PlayerManager"}],
   "children": [{"name": "Camera", "components": [{"type": "Camera"}]}]},
  {"name": "Tasks", "children": [{"name": "Task0", "components": [{"type": "Task",
    "fields": {"taskNumber": 0, "task": "Sneak into the <color=yellow>kitchen</color>", "outlines": []}}]}]},
  {"name": "HUD", "components": [{"type": "UI_Manager", "fields": {"GM": "GameManager",
     "generalCnvs": "HUD/General", "crossHair": "HUD/General/CrossHair:Image",
     "actionBtn": "HUD/General/ActionBtn:Button", "hintBtn": "HUD/General/HintBtn:Button",
     "instantDialogue_Panel": "HUD/InstantDialogue", "instantDialogue_Txt": "HUD/InstantDialogue/Text:Text",
     "objectiveBar": "HUD/ObjectiveBar", "objectiveText": "HUD/ObjectiveBar/Text:Text"}}],
   "children": [
     {"name": "General", "children": [
       {"name": "CrossHair", "components": [{"type": "Image"}]},
       {"name": "ActionBtn", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]},
       {"name": "HintBtn", "components": [{"type": "Image"}, {"type": "Button"}]}]},
     {"name": "InstantDialogue", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
     {"name": "ObjectiveBar", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]}
]})";

class Hud : public test::Gameplay {
 protected:
  void SetUp() override { loadText(kHud); }
  // The pop-up collapses by shrinking its scale while the object stays active, so the scale shows
  // the collapse earlier than the active flag shows the closing.
  float popupScale() { return obj("HUD/InstantDialogue")->transform().localScale().x; }
};

// Follows one objective from typing to the return of the hint button, with each wait added to the
// time already passed. The checks sit on both sides of a change to pin its moment without
// depending on the exact frame.
TEST_F(Hud, ObjectiveTimelineOfANewTask) {
  // Task 0's objective was set during the first frame; times below count from that frame.
  const char* objective = "Sneak into the <color=yellow>kitchen</color>";
  EXPECT_TRUE(active("HUD/InstantDialogue"));
  EXPECT_FALSE(active("HUD/ObjectiveBar")) << "the bar stays hidden until Init_Hint";
  EXPECT_TRUE(ui()->haveObjective);
  seconds(0.4);
  std::string partial = text("HUD/InstantDialogue/Text");
  EXPECT_FALSE(partial.empty());
  EXPECT_NE(partial, objective) << "still typing at 0.4 s";
  seconds(0.7);  // 1.1 s: typing done at ~0.8 s, pop-up collapsed within 0.2 s by the bar's typing
  EXPECT_EQ(text("HUD/InstantDialogue/Text"), objective);
  EXPECT_EQ(text("HUD/ObjectiveBar/Text"), objective);
  EXPECT_NEAR(popupScale(), 0.0f, 1e-3f);
  EXPECT_TRUE(active("HUD/InstantDialogue")) << "collapsed but not yet closed";
  seconds(0.7);  // 1.8 s: the pop-up's own hold is ending
  EXPECT_TRUE(active("HUD/InstantDialogue"));
  seconds(0.35);  // 2.15 s
  EXPECT_FALSE(active("HUD/InstantDialogue"));
  EXPECT_TRUE(active("HUD/ObjectiveBar")) << "Init_Hint(7) shows the bar";
  EXPECT_FALSE(active("HUD/General/HintBtn"));
  // The bar came up between 1.8 and 2.15 s and stays for 7 s, so it must go between 8.8 and 9.15
  // s. It is still there at 8.85 s and gone at 9.15 s, when the hint button takes its place again.
  seconds(6.7);  // 8.85 s
  EXPECT_TRUE(active("HUD/ObjectiveBar"));
  seconds(0.3);  // 9.15 s
  EXPECT_FALSE(active("HUD/ObjectiveBar"));
  EXPECT_TRUE(active("HUD/General/HintBtn"));
}

TEST_F(Hud, ASecondDialogueReplacesTheFirstWhileItTypes) {
  // The objective's pop-up closes by 2.15 s; starting earlier would mix its text and closing with
  // the dialogues under test.
  seconds(3.0);  // let the objective's pop-up finish
  int firstDone = 0, secondDone = 0;
  ui()->InstantDialogue_Func("First message here", std::nullopt, [&] { ++firstDone; });
  seconds(0.4);
  ui()->InstantDialogue_Func("Second", Color::red(), [&] { ++secondDone; });
  seconds(0.1);
  // Even a partly typed second text must hold nothing of the first, so the old typing may not
  // write any more after the replacement.
  EXPECT_EQ(text("HUD/InstantDialogue/Text").find("First"), std::string::npos);
  EXPECT_EQ(comp<eng::ui::Text>("HUD/InstantDialogue/Text")->color, Color::red());
  seconds(3.0);
  // A dialogue replaced while typing never runs its action, so callers can't count on the callback
  // for work that must happen.
  EXPECT_EQ(firstDone, 0) << "the first was cancelled before its hold began";
  EXPECT_EQ(secondDone, 1);
  EXPECT_EQ(text("HUD/InstantDialogue/Text"), "Second");
  EXPECT_FALSE(active("HUD/InstantDialogue"));
}

// The opposite of replacement during typing: once the hold has begun, a new dialogue does not
// cancel it. The first one's end then closes the pop-up that the second is using.
TEST_F(Hud, ADialogueReplacedDuringItsHoldStillClosesAndRunsItsAction) {
  seconds(3.0);
  int firstDone = 0, secondDone = 0;
  ui()->InstantDialogue_Func("Hi", std::nullopt, [&] { ++firstDone; });
  seconds(1.2);  // typed (0.25 + 0.8 s), now holding
  ui()->InstantDialogue_Func("A longer second message", std::nullopt, [&] { ++secondDone; });
  seconds(1.2);  // the first hold ends at ~2.1 s and its collapse closes the pop-up
  EXPECT_EQ(firstDone, 1);
  EXPECT_FALSE(active("HUD/InstantDialogue"));
  // The second started at 1.2 s and is only 1.2 s old here, so its own hold has not ended although
  // the pop-up is already closed.
  EXPECT_EQ(secondDone, 0);
}

TEST_F(Hud, InitHintEndsOnRealTimeWhileTheGameIsPaused) {
  // By 9.15 s the objective's own bar has gone, so the bar seen below comes from this Init_Hint
  // call.
  seconds(9.5);
  ui()->Init_Hint();
  EXPECT_TRUE(active("HUD/ObjectiveBar"));
  world.time().timeScale = 0;
  // Without an argument the hint lasts 5 s: the bar is still up at 4.9 s and gone at 5.1 s, though
  // game time stands still throughout.
  seconds(4.9);
  EXPECT_TRUE(active("HUD/ObjectiveBar"));
  seconds(0.2);
  EXPECT_FALSE(active("HUD/ObjectiveBar"));
  EXPECT_TRUE(active("HUD/General/HintBtn"));
}

// The action button follows the crosshair: one call sets the colour and shows or hides the button,
// so the two can't disagree after it.
TEST_F(Hud, CrosshairTurnsGreenWithTheButtonAndBackToRed) {
  ui()->HandleCrossHair(true);
  EXPECT_EQ(comp<eng::ui::Image>("HUD/General/CrossHair")->color, Color::green());
  EXPECT_TRUE(active("HUD/General/ActionBtn"));
  ui()->HandleCrossHair(false);
  EXPECT_EQ(comp<eng::ui::Image>("HUD/General/CrossHair")->color, Color::red());
  EXPECT_FALSE(active("HUD/General/ActionBtn"));
}

}  // namespace
