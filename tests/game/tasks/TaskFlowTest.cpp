#include <gtest/gtest.h>

#include "game/core/Data.h"
#include "support/GameplayFixture.h"

namespace {

using Tamsel::Data;

class TaskFlow : public test::Gameplay {};

TEST_F(TaskFlow, AFreshSceneStartsAtTaskZeroWhateverWasStored) {
  Data::SetData_Int(Data::TaskNumber, 2);
  load();
  EXPECT_EQ(Data::GetData_Int(Data::TaskNumber), 0);
  EXPECT_EQ(currentTask(), 0);
  EXPECT_TRUE(active("Tasks/Task0"));
  EXPECT_FALSE(active("Tasks/Task1"));
  EXPECT_FALSE(active("Tasks/Task2"));
  EXPECT_TRUE(Tamsel::GameManager::instacne) << "the hub registered";
  EXPECT_NE(world.scenes().findLoaded("Controller"), nullptr) << "the controls are loaded on top";
  EXPECT_EQ(world.scenes().loadedScenes().size(), 2u) << "once";
}

TEST_F(TaskFlow, FinishingEveryTaskShowsTheCompletePanelAndKeepsTheLastTaskObject) {
  load();
  for (int i = 0; i < 3; ++i) tasks()->Update_Task();
  EXPECT_EQ(Data::GetData_Int(Data::TaskNumber), 3);
  EXPECT_FALSE(active("HUD/General"));
  EXPECT_TRUE(active("HUD/CompletePanel"));
  EXPECT_TRUE(active("Tasks/Task2"));
  EXPECT_EQ(currentTask(), 2);
}

TEST_F(TaskFlow, DoneEventFiresOnlyForATaskWithOutlinesAndHighlightsGoOff) {
  load();
  int done0 = 0, done1 = 0;
  tasks()->tasks[0]->doneEvent.addListener([&] { ++done0; });
  tasks()->tasks[1]->doneEvent.addListener([&] { ++done1; });
  tasks()->Update_Task();  // task 0 has no outlines
  EXPECT_EQ(done0, 0);
  EXPECT_EQ(currentTask(), 1);
  tasks()->Highlight_Item(true);
  auto* outline = comp<eng::Outline>("Tasks/Task1/RedButton");
  EXPECT_TRUE(outline->enabled());
  tasks()->Update_Task();
  EXPECT_EQ(done1, 1);
  EXPECT_FALSE(outline->enabled()) << "finishing switches the task's outlines off";
}

TEST_F(TaskFlow, AnEmptyObjectiveKeepsThePreviousOneOnScreen) {
  load();
  seconds(1.0);
  std::string shown = text("HUD/ObjectiveBar/Text");
  ASSERT_FALSE(shown.empty());
  tasks()->tasks[1]->task = "";
  tasks()->Update_Task();
  seconds(1.0);
  EXPECT_EQ(text("HUD/ObjectiveBar/Text"), shown);
}

}  // namespace
