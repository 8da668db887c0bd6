// Random sequences of SDK events against the two promises of the ad controller: an ad never
// leaves the game frozen or muted (once no ad or panel is up, the time scale is 1 and the game
// sound on by the next frame; an ad the SDK never closes is ended by the 60 s watchdog), and a
// reward the SDK reported for the ad on screen is granted exactly once. Each seed draws the
// requests, what the viewer does, callbacks lost, doubled or late, and trips to the
// background; a failure names its seed.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/AdsHarness.h"

namespace adstest {
namespace {

using AT = AdController::AdType;
using sdk::mediation::CallbackKind;
using sdk::mediation::CallbackTwist;

constexpr double kFrame = 0.05;
constexpr int kSteps = 24;

class AdEvents : public ::testing::TestWithParam<unsigned> {};

TEST_P(AdEvents, NeverFrozenOrMutedAndEveryEarnedRewardGrantedOnce) {
  const unsigned seed = GetParam();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };

  AdsHarness h;
  AdController* c = h.ready();
  bool soundOn = true;
  AdController::updateGameSoundMethod.addListener([&](bool on) { soundOn = on; });
  // One entry per rewarded ad shown: whether it earned its reward, and the grants it had.
  struct Ad {
    bool earned = false;
    int grants = 0;
  };
  std::vector<Ad> ads;

  auto twistFor = [&](AdFormat f, CallbackKind k) {
    h.sim->clearTwists(f, k);
    switch (pick(5)) {
      case 0: h.sim->twistAll(f, k, CallbackTwist::Lose); break;
      case 1: h.sim->twistAll(f, k, CallbackTwist::Twice, 0.05 * pick(60)); break;
      case 2: h.sim->twistAll(f, k, CallbackTwist::Late, 0.05 * pick(200)); break;
      default: break;  // on time
    }
  };
  int quietFrames = 0;
  int rewardsSeen = 0;
  auto frame = [&] {
    h.run(kFrame, kFrame);
    // The controller logs a reward only for the ad on screen; a reward for none is ignored.
    const int rewards = h.log.count("-------- Rewarded ad received reward --------");
    if (rewards > rewardsSeen && !ads.empty()) ads.back().earned = true;
    rewardsSeen = rewards;
    const bool adUp = c->isRewardedAdOnScreen() || c->isIntersitialOpened || c->isInterstitialPanelRunning() ||
                      h.sim->fullscreenOnScreen();
    quietFrames = adUp ? 0 : quietFrames + 1;
    if (quietFrames >= 2) {
      ASSERT_EQ(eng::Time::timeScale(), 1) << "frozen with no ad up";
      ASSERT_TRUE(soundOn) << "muted with no ad up";
    }
    ASSERT_LE(c->rewardedOnScreenFor(), 60 + 2 * kFrame) << "the watchdog let a rewarded ad stay";
    ASSERT_LE(c->interstitialOnScreenFor(), 60 + 2 * kFrame) << "the watchdog let an interstitial stay";
  };

  for (int step = 0; step < kSteps && !HasFatalFailure(); ++step) {
    switch (pick(8)) {
      case 0:
      case 1: {
        const int before = static_cast<int>(ads.size());
        c->ShowAd(AT::REWARDED, "Get_Hints_Rwd", [&ads] {
          if (!ads.empty()) ++ads.back().grants;
        });
        if (c->isRewardedAdOnScreen() && h.rec().count(RK::Decision, "rewarded shown", true) > before)
          ads.emplace_back();
        break;
      }
      case 2: c->ShowAd(AT::INTERSTITIAL, "Inter_Pause"); break;
      case 3: {
        const AdFormat f = pick(2) ? AdFormat::Rewarded : AdFormat::Interstitial;
        twistFor(f, CallbackKind::Hidden);
        if (f == AdFormat::Rewarded) twistFor(f, CallbackKind::RewardReceived);
        break;
      }
      case 4: {
        const ViewerAction actions[] = {ViewerAction::WatchToEnd, ViewerAction::CloseEarly, ViewerAction::DisplayFails};
        h.sim->behaviour(pick(2) ? AdFormat::Rewarded : AdFormat::Interstitial).viewer = actions[pick(3)];
        break;
      }
      case 5: h.world.setApplicationPaused(!h.world.applicationPaused()); break;
      default: break;
    }
    const int frames = 1 + pick(300);
    for (int i = 0; i < frames && !HasFatalFailure(); ++i) frame();
  }
  // The end: the app in front, every twist used up or dropped, and time for the watchdog.
  if (h.world.applicationPaused()) h.world.setApplicationPaused(false);
  for (int i = 0; i < static_cast<int>(75 / kFrame) && !HasFatalFailure(); ++i) frame();
  EXPECT_FALSE(c->isRewardedAdOnScreen());
  EXPECT_FALSE(c->isIntersitialOpened);
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_TRUE(soundOn);
  for (std::size_t i = 0; i < ads.size(); ++i) {
    SCOPED_TRACE("rewarded ad " + std::to_string(i + 1));
    EXPECT_EQ(ads[i].grants, ads[i].earned ? 1 : 0);
  }
  EXPECT_EQ(AdController::pendingReward(), "") << "a stored reward left behind";
}

INSTANTIATE_TEST_SUITE_P(Seeds, AdEvents, ::testing::Range(1u, 301u),
                         [](const ::testing::TestParamInfo<unsigned>& seed) { return "Seed" + std::to_string(seed.param); });

}  // namespace
}  // namespace adstest
