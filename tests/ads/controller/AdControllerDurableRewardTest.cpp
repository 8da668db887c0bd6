// The durable reward: a reward the SDK reported survives a background or a kill before its
// ad's close and is granted exactly once, on the resume (through the ad's own action) or at
// the next start (through the restorer). A kill is a new world and controller, with the
// package's statics reset, on the same key/value store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/AdsHarness.h"

namespace adstest {
namespace {

using AT = AdController::AdType;
using sdk::mediation::CallbackKind;
using sdk::mediation::CallbackTwist;

// A later run of the app: its own world, SDK and controller; the store is the one in force.
struct NextRun {
  explicit NextRun(const std::function<bool(const std::string&)>& restorer) : wall(*world.manualClock()) {
    resetPackageStatics();
    auto settings = SimulatedMediationSettings::loadFile(kSdkSettingsFile);
    SimulatedMediationSdk::install(world, settings ? settings.value() : SimulatedMediationSettings{});
    AdController::configure(world, {&wall, "test-device-0001"});
    AdController::setRewardRestorer(world, restorer);
    controller = world.createObject("AdController")->addComponent<AdController>();
    world.runFor(0.1);
  }
  eng::World world;
  ads::FollowingWallClock wall;
  AdController* controller = nullptr;
};

struct DurableReward : AdsTest {
  // A rewarded ad whose close comes `closeLate` seconds late (or never, for a negative value),
  // run until its reward has come.
  AdController* earn(double closeLate) {
    if (closeLate < 0) h.sim->twistAll(AdFormat::Rewarded, CallbackKind::Hidden, CallbackTwist::Lose);
    else h.sim->twistAll(AdFormat::Rewarded, CallbackKind::Hidden, CallbackTwist::Late, closeLate);
    AdController* c = h.ready();
    AdController::cancelRewardedAdMethod.addListener([this] { ++cancelled; });
    c->ShowAd(AT::REWARDED, "Get_Hints_Rwd", [this] { ++granted; });
    EXPECT_TRUE(c->isRewardedAdOnScreen());
    for (int i = 0; i < 1000 && !AdConstants::sawRewarded; ++i) h.run(0.05, 0.05);
    EXPECT_TRUE(AdConstants::sawRewarded);
    EXPECT_EQ(AdController::pendingReward(), "Get_Hints_Rwd");
    EXPECT_EQ(granted, 0);
    return c;
  }
  int granted = 0;
  int cancelled = 0;
};

TEST_F(DurableReward, AKillBeforeTheCloseGrantsItAtTheNextStartOnce) {
  earn(-1);
  std::vector<std::string> restored;
  auto restorer = [&](const std::string& p) {
    restored.push_back(p);
    return true;
  };
  {
    NextRun second(restorer);
    EXPECT_EQ(restored, std::vector<std::string>{"Get_Hints_Rwd"});
    EXPECT_EQ(AdController::pendingReward(), "");
    second.world.setApplicationPaused(true);
    second.world.setApplicationPaused(false);
  }
  NextRun third(restorer);
  EXPECT_EQ(restored.size(), 1u) << "exactly once";
}

TEST_F(DurableReward, ARewardNobodyCanTakeYetWaitsForALaterStartOrResume) {
  earn(-1);
  int offers = 0;
  bool accept = false;
  {
    NextRun noRestorer({});
    EXPECT_EQ(AdController::pendingReward(), "Get_Hints_Rwd");
  }
  NextRun run([&](const std::string&) {
    ++offers;
    return accept;
  });
  EXPECT_EQ(offers, 1);
  EXPECT_EQ(AdController::pendingReward(), "Get_Hints_Rwd") << "declined: kept";
  accept = true;
  run.world.setApplicationPaused(true);
  run.world.setApplicationPaused(false);
  EXPECT_EQ(offers, 2);
  EXPECT_EQ(AdController::pendingReward(), "");
}

TEST_F(DurableReward, ABackgroundBeforeTheCloseGrantsItOnTheResumeAndNotAgainAtTheClose) {
  AdController* c = earn(30);
  h.world.setApplicationPaused(true);
  h.run(1, 0.05);
  h.world.setApplicationPaused(false);
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(AdController::pendingReward(), "");
  h.run(40, 0.05);
  EXPECT_FALSE(c->isRewardedAdOnScreen());
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(cancelled, 0) << "the close of a granted ad is not a skip";
  EXPECT_EQ(h.rec().count(RK::Reward, "granted"), 1);
}

TEST_F(DurableReward, TheCloseClearsTheStoredReward) {
  AdController* c = h.ready();
  c->ShowAd(AT::REWARDED, "Get_Hints_Rwd", [this] { ++granted; });
  h.run(30, 0.05);
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(AdController::pendingReward(), "");
  NextRun next([](const std::string&) {
    ADD_FAILURE() << "nothing to restore";
    return true;
  });
}

}  // namespace
}  // namespace adstest
