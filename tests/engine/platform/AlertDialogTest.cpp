/*
 * Checks two ways of answering an alert from code. FakeAlertDialog keeps an alert open until the
 * test calls press, which hands the button's index to the completion, while LogAlertDialog writes
 * the alert to the log and answers index 0 as frames run. Both have to cope with a completion that
 * calls show again.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AlertDialog.h"

namespace {

TEST(FakeAlertDialog, RecordsAlertsAndPressingAButtonRunsTheCompletion) {
  eng::FakeAlertDialog alerts;
  std::vector<int> answers;
  alerts.show("No Internet Connection", "Check Your Internet Connection And Try Again.", {"OK"},
              [&](int i) { answers.push_back(i); });
  ASSERT_EQ(alerts.openCount(), 1);
  EXPECT_EQ(alerts.top()->title, "No Internet Connection");
  EXPECT_EQ(alerts.top()->buttons, std::vector<std::string>{"OK"});
  ASSERT_TRUE(alerts.press(0));
  EXPECT_EQ(answers, std::vector<int>{0});
  EXPECT_EQ(alerts.openCount(), 0);
  EXPECT_EQ(alerts.shown().size(), 1u) << "the record outlives the dialog";
}

TEST(FakeAlertDialog, ACompletionMayShowTheNextAlert) {
  eng::FakeAlertDialog alerts;
  int shows = 0;
  std::function<void()> ask = [&] {
    ++shows;
    // The completion captures ask by reference, so ask must outlive the alert. press(0) enters
    // show again while the first completion is still running, and the new alert must survive the
    // closing of the old one.
    alerts.show("Retry?", "", {"Retry", "Cancel"}, [&](int i) {
      if (i == 0) ask();
    });
  };
  ask();
  ASSERT_TRUE(alerts.press(0));
  EXPECT_EQ(alerts.openCount(), 1) << "the retry is open again";
  ASSERT_TRUE(alerts.press(1));
  EXPECT_EQ(alerts.openCount(), 0);
  EXPECT_EQ(shows, 2);
  EXPECT_EQ(alerts.shown().size(), 2u);
}

TEST(FakeAlertDialog, PressingWithoutAnAlertOrAButtonFails) {
  eng::FakeAlertDialog alerts;
  EXPECT_FALSE(alerts.press(0));
  int answer = 99;
  alerts.show("T", "M", {"A", "B"}, [&](int i) { answer = i; });
  // Two buttons make 0 and 1 the valid indexes. 2 and -2 are refused and leave the alert open,
  // while -1 counts as a dismissal and reaches the completion unchanged.
  EXPECT_FALSE(alerts.press(2));
  EXPECT_FALSE(alerts.press(-2));
  EXPECT_EQ(alerts.openCount(), 1);
  ASSERT_TRUE(alerts.press(-1));
  EXPECT_EQ(answer, -1) << "dismissed without a button";
}

TEST(LogAlertDialog, LogsAndAnswersTheFirstButtonAtTheEndOfTheFrame) {
  eng::World world;
  auto& alerts = world.addService<eng::AlertDialog>(std::make_unique<eng::LogAlertDialog>());
  eng::LogCapture log;
  int answers = 0;
  std::function<void()> ask = [&] { alerts.show("Offline", "Try again.", {"OK"}, [&](int i) { answers += i == 0; ask(); }); };
  ask();
  EXPECT_EQ(answers, 0) << "not answered inside show";
  EXPECT_EQ(log.count(eng::LogLevel::Info, "Alert: Offline: Try again. [OK]"), 1);
  // Each frame answers the alert that was waiting and leaves the one its completion shows, so
  // three frames give three answers. Answering new alerts in the same pass would never end here.
  world.runFrames(3, 0.1);
  EXPECT_EQ(answers, 3) << "a completion that asks again waits for the next frame";
}

}  // namespace
