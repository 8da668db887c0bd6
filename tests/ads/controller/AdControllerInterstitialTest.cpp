// The interstitial: the readiness order, the capping window, "not ready" with its load, the
// 2-second panel in real time, closing and display failures, and the retry delays.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/AdsHarness.h"

namespace adstest {
namespace {

using AT = AdController::AdType;

// Shows an interstitial and lets it run to its close.
void watchInterstitial(AdsHarness& h, AdController& c, const char* placement = "Inter_Pause") {
  c.ShowAd(AT::INTERSTITIAL, placement);
  // The panel lasts 2 real seconds, so 2.1 gets past it and the ad is up. The run after it covers
  // the ad's own length plus 0.2 s for the close to be handled.
  h.run(2.1);  // the panel
  h.run(h.sim->behaviour(AdFormat::Interstitial).adDuration + 0.2);
}

TEST_F(AdsTest, InterstitialShowsAfterThePanelAndClosesWithTheSoundBack) {
  // The list keeps each sound change in order, so comparing it with {false, true} also catches a
  // second mute or an unmute that comes too early.
  std::vector<bool> sound;
  AdController::updateGameSoundMethod.addListener([&](bool on) { sound.push_back(on); });
  AdController* c = h.ready();
  ASSERT_TRUE(c->IsInterstitialAdAvailable());
  c->ShowAd(AT::INTERSTITIAL, "Inter_Pause");
  EXPECT_TRUE(c->isInterstitialPanelRunning());
  h.run(2.1);
  EXPECT_TRUE(c->isIntersitialOpened);
  EXPECT_TRUE(AdConstants::resumeFromAds);
  EXPECT_EQ(h.calls("showAd interstitial " + AdsIds::InterstitialAdUnitId() + " Inter_Pause"), 1);
  EXPECT_EQ(sound, std::vector<bool>{false});
  h.run(5.2);
  EXPECT_FALSE(c->isIntersitialOpened);
  EXPECT_FALSE(AdConstants::resumeFromAds);
  EXPECT_TRUE(AdConstants::IsAdWasShowing);
  EXPECT_EQ(sound, (std::vector<bool>{false, true}));
  EXPECT_EQ(h.log.count("-------- Interstitial dismissed --------"), 1);
  // An interstitial's close stamps both capping times with the same moment, so it holds back
  // app-open ads as well as interstitials.
  EXPECT_EQ(c->interstitialCappingTime, c->appOpenCappingTime);
  EXPECT_EQ(h.calls("loadAd interstitial"), 2) << "the next one loads after the close";
}

TEST_F(AdsTest, InterstitialInsideTheCappingWindowIsRefusedWithItsLine) {
  AdController* c = h.ready();
  watchInterstitial(h, *c);
  // With the next ad loaded, the refusal below can only come from the capping window and not from
  // a missing ad.
  h.run(2);  // the next ad has loaded
  ASSERT_TRUE(c->IsInterstitialAdAvailable());
  EXPECT_FALSE(c->IsInterTimeComplete());
  const int loads = h.calls("loadAd interstitial");
  c->ShowAd(AT::INTERSTITIAL, "Inter_Pause");
  EXPECT_EQ(h.log.count("--------Not Showing Inter Due To Time Capping.--------"), 1);
  EXPECT_FALSE(c->isInterstitialPanelRunning());
  EXPECT_EQ(h.calls("loadAd interstitial"), loads) << "no load starts";

  // The 2 s already run count towards the window, so this run ends just past adDelayTime_sdk after
  // the close, and the same request now starts the panel.
  h.run(QuarnRemoteConfig::adDelayTime_sdk - 2);
  EXPECT_TRUE(c->IsInterTimeComplete());
  c->ShowAd(AT::INTERSTITIAL, "Inter_Pause");
  EXPECT_TRUE(c->isInterstitialPanelRunning());
}

TEST_F(AdsTest, ARewardedCloseOpensTheInterstitialWindowButNotTheAppOpenOne) {
  AdController* c = h.ready();
  c->ShowAd(AT::REWARDED, "Get_Hints_Rwd", [] {});
  h.run(16);
  EXPECT_FALSE(c->IsInterTimeComplete());
  // Here appOpenCappingTime still holds kNever, whereas an interstitial's close would have set it.
  EXPECT_EQ(c->appOpenCappingTime, AdController::kNever);
}

TEST_F(AdsTest, NotReadyLogsItsLineAndStartsALoadUnlessOneIsOutstanding) {
  struct Case {
    double latency;  // of the reload
    int newLoads;
  };
  // With latency 0 the retry is still waiting and no load is out, so the request starts one. With
  // latency 30 the retry has been sent and is unanswered for 30 s, so the request must not add a
  // second load.
  for (Case k : {Case{0, 1}, Case{30, 0}}) {
    AdsHarness t;
    t.sim->behaviour(AdFormat::Interstitial).fill = false;
    t.sim->behaviour(AdFormat::Interstitial).loadLatency = 0;
    AdController* c = t.ready();  // two loads failed; the next retry comes 4 s after the second
    // The latency changes only after ready(), so the two failures before it still came at once and
    // both cases start from the same point in the retry sequence.
    t.sim->behaviour(AdFormat::Interstitial).loadLatency = k.latency;
    if (k.latency > 0) t.run(4);  // that retry is now outstanding
    const int loads = t.calls("loadAd interstitial");
    c->ShowAd(AT::INTERSTITIAL, "Inter_Pause");
    EXPECT_EQ(t.log.count("-------- Interstitial Ad is not ready yet --------"), 1);
    EXPECT_EQ(t.calls("loadAd interstitial") - loads, k.newLoads) << "latency " << k.latency;
  }
}

TEST_F(AdsTest, ThePanelRunsInRealTimeAtTimeScaleZeroAndLeavesTheScaleAtOne) {
  auto* panel = h.world.createObject("AdLoadingPanel");
  panel->setActive(false);
  AdController* c = h.ready([&](AdController& a) { a.adLoadingPanel = panel; });
  // Game time now stands still. A panel timed in game seconds would never end, and the game would
  // stay frozen behind it.
  eng::Time::setTimeScale(0);  // the game is paused
  c->ShowAd(AT::INTERSTITIAL, "Inter_Pause");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(eng::Time::timeScale(), 0);
  // The checks sit on both sides of the 2 s limit: at 1.9 s the panel is still up with no show
  // call, and at 2.1 s it is gone and the ad has been shown.
  h.run(1.9);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(h.calls("showAd interstitial"), 0);
  h.run(0.2);
  EXPECT_FALSE(panel->activeSelf());
  // The scale becomes 1 and not the 0 that was in force before the request: the panel does not
  // save and restore the earlier value.
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_EQ(h.calls("showAd interstitial"), 1);
  h.run(6);
  EXPECT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(AdsTest, ASecondRequestDuringThePanelShowsNothingTwice) {
  AdController* c = h.ready();
  c->ShowAd(AT::INTERSTITIAL, "Inter_Pause");
  // The first panel has not ended, so this second request must neither start another panel nor
  // lead to a second show call.
  c->ShowAd(AT::INTERSTITIAL, "Inter_Hints_cls");
  h.run(2.2);
  EXPECT_EQ(h.calls("showAd interstitial"), 1);
  EXPECT_TRUE(h.sim->fullscreenOnScreen());
  EXPECT_FALSE(c->isInterstitialPanelRunning());
}

// The panel is a separate object, so it outlives the controller. Unless the controller's end hides
// it and resets the scale, the game stays at time scale 0 with nothing left to release it.
TEST_F(AdsTest, AControllerDestroyedDuringThePanelStillRestoresTheTimeScale) {
  auto* panel = h.world.createObject("AdLoadingPanel");
  AdController* c = h.ready([&](AdController& a) { a.adLoadingPanel = panel; });
  c->ShowAd(AT::INTERSTITIAL, "Inter_Pause");
  EXPECT_EQ(eng::Time::timeScale(), 0);
  h.world.destroy(&c->gameObject());
  h.run(0.1);
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(AdsTest, DisplayFailureGivesTheSoundBackAndLoadsAgain) {
  AdController* c = h.ready();
  // This is set after ready(), so the ad loads normally and the failure comes only when it is
  // shown, within the 0.2 s that follow the 2 s panel.
  h.sim->behaviour(AdFormat::Interstitial).viewer = ViewerAction::DisplayFails;
  bool soundOn = true;
  AdController::updateGameSoundMethod.addListener([&](bool on) { soundOn = on; });
  const int loads = h.calls("loadAd interstitial");
  c->ShowAd(AT::INTERSTITIAL, "Inter_Pause");
  h.run(2.2);
  EXPECT_TRUE(soundOn);
  EXPECT_FALSE(c->isIntersitialOpened);
  EXPECT_EQ(h.log.count("-------- Interstitial failed to display with error code: AdDisplayFailed --------"), 1);
  // The replacement load goes out straight after the failed show, without a retry delay.
  EXPECT_EQ(h.calls("loadAd interstitial"), loads + 1);
  EXPECT_TRUE(c->IsInterTimeComplete()) << "a failed show opens no window";
}

TEST_F(AdsTest, InterstitialLoadFailures1To7RetryAfter2481632_64And64Seconds) {
  h.sim->behaviour(AdFormat::Interstitial).fill = false;
  h.sim->behaviour(AdFormat::Interstitial).loadLatency = 0;
  AdController* c = h.ready();
  // The seven waits add up to 190 s. Counted from the first load that gives eight loads, and the
  // eighth failure's own 64 s wait ends beyond this run, so the attempt count stops at 8.
  h.run(2 + 4 + 8 + 16 + 32 + 64 + 64);
  std::vector<double> loads;
  for (const auto& r : h.rec().records())
    if (r.kind == RK::SdkCall && r.text.starts_with("loadAd interstitial")) loads.push_back(r.realTime);
  ASSERT_GE(loads.size(), 8u);
  // These are the gaps between neighbouring loads: loads[3] - loads[2], for instance, is the wait
  // after the third failure, 8 s.
  const double expected[] = {2, 4, 8, 16, 32, 64, 64};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(loads[i + 1] - loads[i], expected[i], 0.06) << "failure " << i + 1;
  EXPECT_TRUE(h.log.contains("-------- Interstitial failed to load with error code: NoFill --------"));
  EXPECT_EQ(c->interstitialRetryAttempt, 8) << "the first load and seven retries";
}

TEST_F(AdsTest, RetryDelayIsTwoToTheMinOfSixAndTheAttempt) {
  // Attempt 3 gives 2^3 = 8 s. From attempt 6 the exponent stays at 6, so attempt 40 still gives
  // 64 s and the power cannot grow out of range.
  const std::pair<int, float> cases[] = {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 64}, {7, 64}, {40, 64}};
  for (auto [n, s] : cases) EXPECT_EQ(AdController::retryDelay(n), s) << n;
}

TEST_F(AdsTest, RetriesWaitInGameTime) {
  h.sim->behaviour(AdFormat::Interstitial).fill = false;
  h.sim->behaviour(AdFormat::Interstitial).loadLatency = 0;
  h.ready();
  const int loads = h.calls("loadAd interstitial");
  eng::Time::setTimeScale(0);
  // Ten real seconds are longer than the 4 s wait, so a retry timed in real time would have fired
  // here.
  h.run(10);
  EXPECT_EQ(h.calls("loadAd interstitial"), loads);
  eng::Time::setTimeScale(1);
  // Less than 4 s is enough because part of the wait had already passed inside ready() before the
  // scale went to 0. The frozen time neither counts nor restarts the wait.
  h.run(3.5);  // the retry after the second failure waits 4 game seconds
  EXPECT_EQ(h.calls("loadAd interstitial"), loads + 1);
}

TEST_F(AdsTest, WaitingPeriodAndDeviceSwitchGateAvailability) {
  AdController* c = h.ready();
  ASSERT_TRUE(c->IsInterstitialAdAvailable());
  c->ResetInterstitialTime();
  EXPECT_FALSE(c->IsInterstitialAdAvailable()) << "adDelay is 1 s";
  // Only the wall clock moves here and no frame runs, so the waiting period is measured in wall
  // time and checked at the moment of the call.
  h.wall.shift(1.5);
  EXPECT_TRUE(c->IsInterstitialAdAvailable());
  // The switch stops loading as well as showing, although an ad is loaded and the waiting period
  // is over.
  AdConstants::showInterstitialAd = false;
  EXPECT_FALSE(c->IsInterstitialAdAvailable());
  EXPECT_FALSE(c->IsInterstitialReadyToLoad());
}

// A lost close: the watchdog ends the interstitial, gives the sound back and loads the next.
TEST_F(AdsTest, ALostInterstitialCloseCountsAsClosedAfterTheWatchdogTime) {
  std::vector<bool> sound;
  AdController::updateGameSoundMethod.addListener([&](bool on) { sound.push_back(on); });
  AdController* c = h.ready();
  h.sim->twistNext(AdFormat::Interstitial, sdk::mediation::CallbackKind::Hidden, sdk::mediation::CallbackTwist::Lose);
  watchInterstitial(h, *c);
  EXPECT_TRUE(c->isIntersitialOpened);
  // watchInterstitial has already run about 5.3 s since the ad opened. Another 55 s makes about
  // 60.3, just past the 60 s watchdog.
  h.run(AdController::kFullscreenWatchdogSeconds - 5);
  EXPECT_FALSE(c->isIntersitialOpened);
  EXPECT_EQ(h.decisions("interstitial watchdog: counted as closed"), 1);
  EXPECT_EQ(sound, (std::vector<bool>{false, true}));
  EXPECT_EQ(h.calls("loadAd interstitial"), 2);
  // This waits out the capping window even if it is counted from the watchdog's close, so the
  // request shows that the controller serves interstitials again.
  h.run(QuarnRemoteConfig::adDelayTime_sdk);
  c->ShowAd(AT::INTERSTITIAL, "Inter_Pause");
  EXPECT_TRUE(c->isInterstitialPanelRunning());
}

// A load whose answer is lost frees its loading flag after the guard time, so loads resume.
TEST_F(AdsTest, AnUnansweredInterstitialLoadIsGivenUpAfterTheGuardTime) {
  h.sim->behaviour(AdFormat::Interstitial).failNextLoads = 1;
  // The load fails inside the SDK but the failure is never reported, so no retry is scheduled and
  // only the guard can clear the loading flag.
  h.sim->twistNext(AdFormat::Interstitial, sdk::mediation::CallbackKind::LoadFailed, sdk::mediation::CallbackTwist::Lose);
  AdController* c = h.ready();
  EXPECT_TRUE(c->isInterstitialAdisbeingLoaded);
  // Time spent in ready() counts towards the guard. The flag is still set at this point and
  // cleared 1 s later, which brackets the guard time.
  h.run(AdController::kLoadGuardSeconds - 3.5);
  EXPECT_TRUE(c->isInterstitialAdisbeingLoaded);
  h.run(1);
  EXPECT_FALSE(c->isInterstitialAdisbeingLoaded);
  // The refused request starts a new load. Only one failure was set up, so that load succeeds and
  // the next request gets its panel.
  c->ShowAd(AT::INTERSTITIAL, "Inter_Pause");
  EXPECT_EQ(h.decisions("interstitial not ready"), 1);
  h.run(1.5);
  c->ShowAd(AT::INTERSTITIAL, "Inter_Pause");
  EXPECT_TRUE(c->isInterstitialPanelRunning());
}

}  // namespace
}  // namespace adstest
