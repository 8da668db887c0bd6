// The simulated analytics suite and engine analytics: the dependency check answers later and
// as configured, events are checked and queued, push messages reach the subscribers.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "sdk/analytics/EngineAnalytics.h"
#include "sdk/analytics/SimulatedAnalyticsSuite.h"

namespace sdk::analytics {
namespace {

// Drives the simulated suite frame by frame in a small engine world and compares what it queued or
// called back with exact values. The fixture installs the suite on a world with an in-memory event
// queue, so a test can log through the suite and read the same events back through the queue.
// Members are built in the order they are declared: the world and the queue must stand before the
// suite, which is installed with both.
class Suite : public testing::Test {
 protected:
  void step(int frames = 1) { world.runFrames(frames, 0.02); }

  eng::World world;
  std::unique_ptr<EventQueue> queue = makeMemoryEventQueue();
  SimulatedAnalyticsSuite& suite = SimulatedAnalyticsSuite::install(world, settings(queue.get(), 42));

  // The clock returns the given stamp on each call, which lets a test compare a whole queued
  // event, time included.
  static SimulatedAnalyticsSettings settings(EventQueue* q, std::int64_t stamp) {
    SimulatedAnalyticsSettings s;
    s.queue = q;
    s.clockMs = [stamp] { return stamp; };
    return s;
  }
};

TEST_F(Suite, TheDependencyCheckAnswersInALaterFrameWithTheConfiguredResult) {
  struct Case {
    DependencyStatus result;
    int frames;
    bool appAfter;
  };
  // With 3 frames the check must stay silent for 2 and answer in the third; with 1 frame the
  // silent stretch is 0 frames long. Only the Available case leaves a default app behind.
  for (const Case c : {Case{DependencyStatus::Available, 1, true}, Case{DependencyStatus::UnavailableMissing, 3, false}}) {
    eng::World w;
    SimulatedAnalyticsSettings settings;
    settings.dependencyResult = c.result;
    settings.dependencyCheckFrames = c.frames;
    auto& s = SimulatedAnalyticsSuite::install(w, settings);
    std::optional<DependencyStatus> answer;
    s.checkAndFixDependencies([&](DependencyStatus st) { answer = st; });
    EXPECT_FALSE(answer) << "never inside the call";
    w.runFrames(c.frames - 1, 0.02);
    EXPECT_FALSE(answer);
    w.runFrames(1, 0.02);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, c.result);
    EXPECT_EQ(static_cast<bool>(s.defaultApp()), c.appAfter) << toString(c.result);
  }
}

TEST_F(Suite, AHeldCheckWaitsUntilAnswered) {
  // A negative frame count holds the check open: 100 frames pass without an answer, then
  // answerDependencyCheck() calls back before it returns.
  suite.settings().dependencyCheckFrames = -1;
  int answers = 0;
  suite.checkAndFixDependencies([&](DependencyStatus) { ++answers; });
  step(100);
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(suite.openDependencyChecks(), 1);
  suite.answerDependencyCheck(DependencyStatus::Available);
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(suite.defaultApp());
}

TEST_F(Suite, EventsAreCheckedThenQueuedWithTheirParameters) {
  ASSERT_TRUE(suite.logEvent("Session_1"));
  ASSERT_TRUE(suite.logEvent("ad_impression", {{"value", 0.5}, {"currency", std::string("USD")}}));
  struct Bad {
    const char* name;
    std::vector<Parameter> params;
  };
  // One broken rule per row: an empty name, a leading digit, a space, a 43-character name, a
  // hyphen in a parameter name, and a text value of 101 characters.
  const Bad bad[] = {
      {"", {}},
      {"1st_event", {}},
      {"has space", {}},
      {"a_name_that_is_much_longer_than_forty_chars", {}},
      {"ok", {{"bad-param", 1.0}}},
      {"ok", {{"long", std::string(101, 'x')}}},
  };
  for (const auto& b : bad) EXPECT_FALSE(suite.logEvent(b.name, b.params)) << b.name;

  auto all = queue->readAll();
  ASSERT_EQ(all->size(), 2u) << "rejected events are not queued";
  EXPECT_EQ((*all)[1].event, (Event{"analytics", "ad_impression", {{"value", 0.5}, {"currency", std::string("USD")}}, 42}));
  EXPECT_EQ(suite.events().size(), 2u);

  suite.failEvents("disk full");
  auto st = suite.logEvent("Session_2");
  EXPECT_FALSE(st);
  EXPECT_EQ(st.error(), "disk full");
  // Still the two from before: the failed event was not added, and the earlier readAll() took
  // nothing out.
  EXPECT_EQ(queue->size(), 2);
}

TEST_F(Suite, PushTokensAndMessagesReachEverySubscriberUntilUnsubscribed) {
  std::vector<std::string> seen;
  int t = suite.onTokenReceived([&](const std::string& token) { seen.push_back("token " + token); });
  suite.onMessageReceived([&](const PushMessage& m) { seen.push_back("message " + m.notification->title); });
  suite.deliverToken("abc");
  suite.deliverMessage({Notification{"Hi", "there"}, {}});
  suite.unsubscribe(t);
  suite.deliverToken("def");
  EXPECT_EQ(seen, (std::vector<std::string>{"token abc", "message Hi"}));
}

TEST_F(Suite, EngineAnalyticsQueuesOnItsOwnChannelWithTheMapAsParameters) {
  SimulatedEngineAnalyticsSettings settings;
  settings.queue = queue.get();
  // Stamp 7 differs from the fixture's 42, so the comparison below shows that the event used this
  // clock.
  settings.clockMs = [] { return std::int64_t{7}; };
  auto& engine = SimulatedEngineAnalytics::install(world, settings);
  ASSERT_TRUE(engine.customEvent("Ads_Analysis", {{"1.2.0", std::string("ad_interstitial")}}));
  EXPECT_FALSE(engine.customEvent("", {}));
  auto all = queue->readAll();
  ASSERT_EQ(all->size(), 1u);
  EXPECT_EQ((*all)[0].event, (Event{"engine", "Ads_Analysis", {{"1.2.0", std::string("ad_interstitial")}}, 7}));
  EXPECT_EQ(&EngineAnalytics::of(world), &engine);
}

}  // namespace
}  // namespace sdk::analytics
