/*
 * Drives a three-task scene through its task manager and checks what each step leaves behind: the
 * stored task number, the active task object, the objective bar and the panels. Each test loads
 * the scene with start(), then calls Update_Task() to finish the current task and move to the
 * next. The stored number and the current task agree until the last task is finished, when the
 * number goes one past the end and the task stays. Listeners are added after start(), so they miss
 * whatever loading itself announced.
 */
#include <gtest/gtest.h>

#include "game/core/Data.h"
#include "support/GameplayFixture.h"
#include "support/HudJournal.h"

namespace {

using Tamsel::Data;

// The hub (with the activity manager, which loads the controls), three tasks (the middle one with an outline to highlight) and the HUD's general
// canvas, complete panel and objective bar.
constexpr const char* kTasks = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager",
    "fields": {"player": "Player", "playerCamera": "Player/Camera", "UI": "HUD"}},
    {"type": "ActivityManager"},
    {"type": "TaskManager", "fields": {"tasks": ["Tasks/Task0:Task", "Tasks/Task1:Task", "Tasks/Task2:Task"]}}]},
  {"name": "Player", "position": [0, 0.85, 0],
   "components": [{"type": "CharacterController"}, {"type": "PlayerManager"}],
   "children": [{"name": "Camera", "components": [{"type": "Camera"}]}]},
  {"name": "Tasks", "children": [
    {"name": "Task0", "components": [{"type": "Task", "fields": {"taskNumber": 0, "task": "First", "outlines": []}}]},
    {"name": "Task1", "components": [{"type": "Task",
      "fields": {"taskNumber": 1, "task": "Second", "outlines": ["Tasks/Task1/RedButton:Outline"]}}],
     "children": [{"name": "RedButton", "components": [{"type": "Outline", "enabled": false}]}]},
    {"name": "Task2", "components": [{"type": "Task", "fields": {"taskNumber": 2, "task": "Third", "outlines": []}}]}]},
  {"name": "HUD", "components": [{"type": "UI_Manager", "fields": {"generalCnvs": "HUD/General",
     "completePanel": "HUD/CompletePanel", "objectiveBar": "HUD/ObjectiveBar",
     "objectiveText": "HUD/ObjectiveBar/Text:Text"}}],
   "children": [{"name": "General"}, {"name": "CompletePanel", "active": false},
     {"name": "ObjectiveBar", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]}
]})";

class TaskFlow : public test::Gameplay {
 protected:
  // Called by each test rather than from SetUp, so a test can put values in the store before the
  // scene loads.
  void start() { loadText(kTasks); }
};

TEST_F(TaskFlow, AFreshSceneStartsAtTaskZeroWhateverWasStored) {
  // Stored before loading, so a scene that resumed from the store would start at Task2.
  Data::SetData_Int(Data::TaskNumber, 2);
  start();
  EXPECT_EQ(Data::GetData_Int(Data::TaskNumber), 0);
  EXPECT_EQ(currentTask(), 0);
  EXPECT_TRUE(active("Tasks/Task0"));
  EXPECT_FALSE(active("Tasks/Task1"));
  EXPECT_FALSE(active("Tasks/Task2"));
  EXPECT_TRUE(Tamsel::GameManager::instacne) << "the hub registered";
  EXPECT_NE(world.scenes().findLoaded("Controller"), nullptr) << "the controls are loaded on top";
  // The test scene and the controls scene make two; a second load of the controls would make
  // three.
  EXPECT_EQ(world.scenes().loadedScenes().size(), 2u) << "once";
}

TEST_F(TaskFlow, FinishingEveryTaskShowsTheCompletePanelAndKeepsTheLastTaskObject) {
  start();
  test::HudJournal hud;
  hud.attach(ui());
  // Three tasks need three calls: the first two announce the next objective and the third has none
  // left, so it shows the panel.
  for (int i = 0; i < 3; ++i) tasks()->Update_Task();
  EXPECT_EQ(hud.take(), (std::vector<std::string>{"objective: Second", "objective: Third", "panel: complete"}))
      << "each next objective once, in order, then the complete panel";
  // The number is now 3, though the highest task index is 2. Code that uses it as an index must
  // allow for this value.
  EXPECT_EQ(Data::GetData_Int(Data::TaskNumber), 3);
  EXPECT_FALSE(active("HUD/General"));
  EXPECT_TRUE(active("HUD/CompletePanel"));
  EXPECT_TRUE(active("Tasks/Task2"));
  EXPECT_EQ(currentTask(), 2);
}

// Task 0 has an empty outline list and task 1 has one outline, so finishing both in turn covers
// each side of the rule.
TEST_F(TaskFlow, DoneEventFiresOnlyForATaskWithOutlinesAndHighlightsGoOff) {
  start();
  int done0 = 0, done1 = 0;
  tasks()->tasks[0]->doneEvent.addListener([&] { ++done0; });
  tasks()->tasks[1]->doneEvent.addListener([&] { ++done1; });
  tasks()->Update_Task();  // task 0 has no outlines
  EXPECT_EQ(done0, 0);
  EXPECT_EQ(currentTask(), 1);
  // Highlighting acts on the current task, so it has to follow the step to task 1. The scene
  // starts the outline disabled, which means only this call can have switched it on.
  tasks()->Highlight_Item(true);
  auto* outline = comp<eng::Outline>("Tasks/Task1/RedButton");
  EXPECT_TRUE(outline->enabled());
  tasks()->Update_Task();
  EXPECT_EQ(done1, 1);
  EXPECT_FALSE(outline->enabled()) << "finishing switches the task's outlines off";
}

TEST_F(TaskFlow, AnEmptyObjectiveKeepsThePreviousOneOnScreen) {
  start();
  seconds(1.0);
  std::string shown = text("HUD/ObjectiveBar/Text");
  // Without this check, an empty bar before and after would pass the comparison at the end.
  ASSERT_FALSE(shown.empty());
  // Cleared while task 0 is still current, before the step that would announce it.
  tasks()->tasks[1]->task = "";
  tasks()->Update_Task();
  // Gives a late or gradual change of the text time to appear before the comparison.
  seconds(1.0);
  EXPECT_EQ(text("HUD/ObjectiveBar/Text"), shown);
}

}  // namespace
