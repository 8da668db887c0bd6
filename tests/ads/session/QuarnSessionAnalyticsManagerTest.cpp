// Session milestones in real time: each mark 1.5 s after its nominal time, only the marks
// switched on, the callback and currentMinutes even when nothing can be sent.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/PackageState.h"
#include "ads/AdsTypes.h"
#include "ads/analytics/QuarnAnalysisManager.h"
#include "ads/session/QuarnSessionAnalyticsManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "sdk/analytics/SimulatedAnalyticsSuite.h"

namespace {

namespace analytics = sdk::analytics;
using Session = QuarnSessionAnalyticsManager;

// The fixture runs the session component against a simulated analytics suite, with preferences
// held in memory so that nothing stored on the machine is read or changed. A test creates the
// analytics manager and the session, moves real time on with runTo(), and then compares the events
// the suite received with the session's own counter and callbacks. The previous preference store
// is put back at the end.
class SessionMarks : public testing::Test {
 protected:
  SessionMarks() : previousStore_(eng::Prefs::install(eng::makeMemoryStore())) {
    ads::registerAdsTypes(eng::TypeRegistry::instance());
    eng::Log::setStderr(false);
    ads::resetPackageState();
    analytics::SimulatedAnalyticsSettings s;
    // The suite gets a bare pointer; the fixture keeps ownership of the queue.
    s.queue = queue.get();
    s.dependencyResult = analytics::DependencyStatus::Available;
    suite = &analytics::SimulatedAnalyticsSuite::install(world, s);
  }
  ~SessionMarks() override {
    ads::resetPackageState();
    eng::Prefs::install(std::move(previousStore_));
  }

  QuarnAnalysisManager* analyticsManager() {
    return world.createObject("Analytics")->addComponent<QuarnAnalysisManager>();
  }
  Session* session(bool Session::*on = nullptr) {
    auto* obj = world.createObject("Session");
    // Kept inactive until the mark is switched on, so the component does not wake with its flags
    // still at their defaults.
    obj->setActive(false);
    auto* s = obj->addComponent<Session>();
    if (on) s->*on = true;
    obj->setActive(true);
    return s;
  }
  int sent(const std::string& name) {
    int n = 0;
    for (const auto& e : suite->events()) n += e.name == name;
    return n;
  }
  // Runs to `seconds` of real time in frames of 1/8 s, which add up exactly, so each 1 s wait
  // takes exactly 1 s (a wait ends on the first frame at or after its time). The session
  // starts in the first frame, at 0.125 s.
  void runTo(double seconds) { world.runFor(seconds - world.time().realtimeSinceStartup, 0.125); }

  std::unique_ptr<eng::KeyValueStore> previousStore_;
  // Declared before the world, so it is destroyed after the world and the suite installed there.
  std::unique_ptr<analytics::EventQueue> queue = analytics::makeMemoryEventQueue();
  eng::World world;
  analytics::SimulatedAnalyticsSuite* suite = nullptr;
};

TEST_F(SessionMarks, OneMarkSwitchedOnComesOnceAtItsTimePlusOneAndAHalfSeconds) {
  analyticsManager();
  Session* s = session(&Session::for5minutes);
  int raised = 0;
  Session::on5minuteMethod.addListener([&] { ++raised; });
  // The session starts at 0.125 s, so the mark falls at 0.125 + 300 + 1.5 = 301.625 s: one frame
  // after this check and one before the next.
  runTo(301.5);
  EXPECT_EQ(sent("Session_5_Minutes"), 0);
  EXPECT_EQ(s->currentMinutes, 0);
  runTo(301.75);
  EXPECT_EQ(sent("Session_5_Minutes"), 1);
  EXPECT_EQ(s->currentMinutes, 5);
  EXPECT_EQ(raised, 1);
  runTo(3005);
  EXPECT_EQ(suite->events().size(), 1u) << "no other mark is on";
  EXPECT_EQ(world.routineCount(), 0u) << "the routine ends after the 50-minute check";
}

TEST_F(SessionMarks, RealTimeCountsWhileTheGameIsPaused) {
  analyticsManager();
  Session* s = session(&Session::for1minutes);
  // runTo() measures by the real-time clock, so it still gets to its goal with game time stopped.
  world.time().timeScale = 0;
  runTo(61.75);
  EXPECT_EQ(sent("Session_1_Minutes"), 1);
  EXPECT_EQ(s->currentMinutes, 1);
}

TEST_F(SessionMarks, EveryMarkOnSendsFourteenEventsInOrder) {
  analyticsManager();
  Session* s = session();
  // Setting the flags on a session that is already active is early enough, as its routine begins
  // in the first frame and none has run yet.
  for (const auto& m : Session::marks()) s->*m.enabled = true;
  // The last mark comes at 0.125 + 3000 + 1.5 = 3001.625 s.
  runTo(3002);
  ASSERT_EQ(suite->events().size(), 14u);
  for (int i = 0; i < Session::kMarks; ++i) EXPECT_EQ(suite->events()[i].name, Session::marks()[i].name);
  EXPECT_EQ(s->currentMinutes, 50);
}

TEST_F(SessionMarks, WithoutTheSuiteTheCallbackStillRunsButNothingIsSent) {
  // Changed before the manager exists and before any frame, so the manager finds the suite
  // unavailable from the start.
  suite->settings().dependencyResult = analytics::DependencyStatus::UnavailableMissing;
  analyticsManager();
  Session* s = session(&Session::for2minutes);
  int raised = 0;
  Session::on2minuteMethod.addListener([&] { ++raised; });
  runTo(122);
  EXPECT_EQ(sent("Session_2_Minutes"), 0);
  EXPECT_EQ(s->currentMinutes, 2);
  EXPECT_EQ(raised, 1);
}

TEST_F(SessionMarks, NoAnalyticsManagerAtHalfASecondMeasuresNothing) {
  Session* s = session(&Session::for1minutes);
  eng::LogCapture log;
  // By 1 s the session has already looked for the manager and given up; adding one afterwards does
  // not revive it.
  runTo(1);
  analyticsManager();  // too late for this run
  // Past 61.625 s, when the one-minute mark would have come, so the zero counts below mean that it
  // was skipped and not that it is still due.
  runTo(62);
  EXPECT_EQ(sent("Session_1_Minutes"), 0);
  EXPECT_EQ(s->currentMinutes, 0);
  EXPECT_TRUE(log.contains("QuarnAnalysisManager instance is null."));
}

}  // namespace
