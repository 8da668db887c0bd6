// The rewarded ad: the reward only when the ad is closed after it was earned, early closes,
// display failures, removed ads, the 60-second load guard, the watchdog for a close that never
// comes, and callbacks from another thread.
#include <gtest/gtest.h>

#include <thread>

#include "support/AdsHarness.h"

namespace adstest {
namespace {

using AT = AdController::AdType;

// Counts what the static hooks and the reward action report. The listeners and the action hold a
// pointer to the probe, so it must not be copied or moved and must still exist whenever one of
// them can fire.
struct RewardProbe {
  int granted = 0;
  int cancelled = 0;
  int noVideo = 0;
  std::vector<bool> sound;
  RewardProbe() {
    AdController::cancelRewardedAdMethod.addListener([this] { ++cancelled; });
    AdController::noRewardedVideoMethod.addListener([this] { ++noVideo; });
    AdController::updateGameSoundMethod.addListener([this](bool on) { sound.push_back(on); });
  }
  AdController::Action action() {
    return [this] { ++granted; };
  }
};

TEST_F(AdsTest, AWatchedRewardedAdGrantsItsRewardWhenItCloses) {
  RewardProbe p;
  AdController* c = h.ready();
  ASSERT_TRUE(c->IsRewardedAdAvailable());
  c->ShowAd(AT::REWARDED, "Get_Hints_Rwd", p.action());
  EXPECT_TRUE(c->isRewardedAdOnScreen());
  EXPECT_EQ(p.sound, std::vector<bool>{false});
  // The ad runs for 15 s. At 14.9 s it is still up and nothing is granted, and by 15.2 s the close
  // has been handled and the reward paid.
  h.run(14.9);
  EXPECT_EQ(p.granted, 0) << "not before the close";
  h.run(0.3);
  EXPECT_EQ(p.granted, 1);
  EXPECT_EQ(p.cancelled, 0);
  EXPECT_EQ(p.sound, (std::vector<bool>{false, true}));
  EXPECT_EQ(h.log.count("-------- Rewarded ad received reward --------"), 1);
  EXPECT_EQ(h.log.count("-------- Gave Reward --------"), 1);
  EXPECT_TRUE(AdConstants::IsAdWasShowing);
  EXPECT_FALSE(c->isRewardedAdOnScreen());
  EXPECT_EQ(h.rec().count(RK::Reward, "granted"), 1);
}

TEST_F(AdsTest, AnEarlyCloseSkipsTheRewardAndRaisesTheCancelHook) {
  RewardProbe p;
  h.sim->behaviour(AdFormat::Rewarded).viewer = ViewerAction::CloseEarly;
  AdController* c = h.ready();
  c->ShowAd(AT::REWARDED, "Skip_Punishment_Rwd", p.action());
  // An early close comes well within 5 s, before any reward is reported, so the close is decided
  // as a skip: the cancel hook fires once and the sound still comes back.
  h.run(5);
  EXPECT_EQ(h.log.count("-------- Reward Skipped --------"), 1);
  EXPECT_EQ(p.cancelled, 1);
  EXPECT_EQ(p.granted, 0);
  EXPECT_EQ(p.sound, (std::vector<bool>{false, true}));
}

TEST_F(AdsTest, ARewardThatArrivesAfterTheCloseEarnsNothing) {
  RewardProbe p;
  h.sim->behaviour(AdFormat::Rewarded).viewer = ViewerAction::CloseEarly;
  AdController* c = h.ready();
  c->ShowAd(AT::REWARDED, "Get_Hints_Rwd", p.action());
  h.run(5);
  // The order matters: if the late reward were remembered, the stray close after it would look
  // like the close of an earned ad and pay the action of the skipped one.
  h.sim->emit(AdFormat::Rewarded, sdk::mediation::CallbackKind::RewardReceived, AdsIds::RewardedAdUnitId());
  h.sim->emit(AdFormat::Rewarded, sdk::mediation::CallbackKind::Hidden, AdsIds::RewardedAdUnitId());
  h.run(0.2);
  EXPECT_EQ(p.granted, 0);
  EXPECT_EQ(p.cancelled, 1) << "the stray close decides nothing";
  // A flag left set here would be credited to the next rewarded ad, which could then be closed
  // early and still pay.
  EXPECT_FALSE(AdConstants::sawRewarded);
}

TEST_F(AdsTest, AClosedRewardedAdIsDecidedOnceEvenWhenItsCloseComesTwice) {
  RewardProbe p;
  AdController* c = h.ready();
  c->ShowAd(AT::REWARDED, "Get_Hints_Rwd", p.action());
  h.run(15.2);
  // The first close has already paid. Neither a repeated close callback nor a direct call of
  // DecideForReward may run the action again.
  h.sim->emit(AdFormat::Rewarded, sdk::mediation::CallbackKind::Hidden, AdsIds::RewardedAdUnitId());
  h.run(0.2);
  c->DecideForReward();
  EXPECT_EQ(p.granted, 1);
}

TEST_F(AdsTest, WithAdsRemovedARewardedAdIsStillShownAndGranted) {
  RewardProbe p;
  AdController* c = h.ready();
  // Ads are removed only after ready(), so the interstitial is refused even when one had time to
  // load beforehand.
  AdConstants::disableAds();
  c->ShowAd(AT::INTERSTITIAL, "Inter_Pause");
  EXPECT_FALSE(c->isInterstitialPanelRunning());
  c->ShowAppLovinAppOpen("AppOpenOnResume");
  // The bare prefix counts show calls of every format, so neither the interstitial nor the
  // app-open request reached the SDK.
  EXPECT_EQ(h.calls("showAd"), 0);
  c->ShowAd(AT::REWARDED, "Get_Password_Rwd", p.action());
  h.run(15.2);
  EXPECT_EQ(p.granted, 1);
  EXPECT_EQ(h.calls("showAd rewarded"), 1);
  EXPECT_EQ(h.calls("showAd interstitial"), 0);
}

TEST_F(AdsTest, NoReadyRewardedAdOpensTheAlertAndLoads) {
  RewardProbe p;
  // No ad can load during ready(). Fill comes back before the request, so the load that the
  // request starts can succeed.
  h.sim->behaviour(AdFormat::Rewarded).fill = false;
  AdController* c = h.ready();
  h.sim->behaviour(AdFormat::Rewarded).fill = true;
  const int loads = h.calls("loadAd rewarded");
  c->ShowAd(AT::REWARDED, "Get_Hints_Rwd", p.action());
  EXPECT_EQ(h.log.count("-------- Rewarded Ad is not ready yet --------"), 1);
  EXPECT_EQ(h.log.count("-------- No Rewarded Ad Available --------"), 1);
  EXPECT_EQ(p.noVideo, 1);
  EXPECT_EQ(h.alerts->openCount(), 1);
  EXPECT_EQ(h.calls("loadAd rewarded"), loads + 1);
  // The new ad has time to load, but the refused request is not kept: nothing shows by itself,
  // nothing is granted, and the sound is never touched.
  h.run(20);
  EXPECT_EQ(p.granted, 0);
  EXPECT_TRUE(p.sound.empty());
}

TEST_F(AdsTest, ADisplayFailureOpensTheAlertWithoutRewardOrCancel) {
  RewardProbe p;
  h.sim->behaviour(AdFormat::Rewarded).viewer = ViewerAction::DisplayFails;
  AdController* c = h.ready();
  c->ShowAd(AT::REWARDED, "Get_Hints_Rwd", p.action());
  h.run(0.2);
  EXPECT_EQ(h.log.count("-------- Rewarded ad failed to display with error code: AdDisplayFailed --------"), 1);
  // A failed display ends like a missing ad, with the no-video hook, and not like a skip, because
  // the player did not close anything. The mute made at the show request still has to be undone.
  EXPECT_EQ(p.noVideo, 1);
  EXPECT_EQ(p.granted, 0);
  EXPECT_EQ(p.cancelled, 0);
  EXPECT_EQ(p.sound, (std::vector<bool>{false, true}));
  EXPECT_FALSE(c->isRewardedAdOnScreen());
}

TEST_F(AdsTest, AMissingRewardActionIsReportedAndTheAdShownAnyway) {
  AdController* c = h.ready();
  // This type takes the same rewarded path. No action is passed, so the decision at the close has
  // to cope with an empty one and still finish as a granted reward.
  c->ShowAd(AT::REWARDED_INTERSTITIAL, "Get_Hints_Rwd");
  EXPECT_EQ(h.log.count("Your Reward Action is null User will not Get any Reward"), 1);
  h.run(15.2);
  EXPECT_EQ(h.log.count("-------- Gave Reward --------"), 1);
}

TEST_F(AdsTest, ARequestWhileARewardedAdIsOnScreenKeepsItsReward) {
  RewardProbe p;
  int other = 0;
  AdController* c = h.ready();
  c->ShowAd(AT::REWARDED, "Get_Hints_Rwd", p.action());
  h.run(1);
  // If this request replaced the stored action, the first ad's close would pay the wrong caller:
  // `other` would be 1 and p.granted 0.
  c->ShowAd(AT::REWARDED, "Env_Hint_Rwd", [&] { ++other; });
  h.run(15);
  EXPECT_EQ(p.granted, 1);
  EXPECT_EQ(other, 0);
}

TEST_F(AdsTest, ARewardActionMayAskForTheNextRewardedAd) {
  AdController* c = h.ready();
  int chained = 0;
  c->ShowAd(AT::REWARDED, "Get_Hints_Rwd", [&] {
    ++chained;
    // This call comes from inside the close decision of the first ad. The controller must be done
    // with that ad's state before it runs the action, or the nested request would meet a
    // half-closed ad.
    c->ShowAd(AT::REWARDED, "Get_Hints_Rwd", [&] { ++chained; });
  });
  h.run(15.2);
  EXPECT_EQ(chained, 1);
  EXPECT_EQ(h.alerts->openCount(), 1) << "the next ad has not loaded yet";
}

TEST_F(AdsTest, AGrantedRewardRestartsTheInterstitialTimersWhenAskedTo) {
  // With this flag a granted reward restarts the waiting period at the close, so both interstitial
  // times carry the same stamp.
  AdController* c = h.ready([](AdController& a) { a.shouldResetIntersititialTimeOnReward = true; });
  c->ShowAd(AT::REWARDED, "Get_Hints_Rwd", [] {});
  h.run(15.2);
  EXPECT_EQ(c->currentTime_Interstitial, c->interstitialCappingTime);
}

TEST_F(AdsTest, ALoadThatNeverAnswersBlocksRewardedLoadsFor60GameSeconds) {
  // The latency is far longer than the test, so no answer comes and only the 60 s guard can free
  // the flag.
  h.sim->behaviour(AdFormat::Rewarded).loadLatency = 1e6;
  AdController* c = h.ready();
  EXPECT_TRUE(c->isRewardedAdisbeingLoaded);
  // The guard started with the load inside ready(), so 57 s more still falls short of 60 and the
  // next 2 s go past it.
  h.run(57);
  EXPECT_TRUE(c->isRewardedAdisbeingLoaded);
  EXPECT_FALSE(c->IsRewardedAdReadyToLoad());
  h.run(2);
  EXPECT_FALSE(c->isRewardedAdisbeingLoaded);
  EXPECT_TRUE(c->IsRewardedAdReadyToLoad());
}

TEST_F(AdsTest, AnAnsweredLoadCancelsThe60SecondGuard) {
  AdController* c = h.ready();
  EXPECT_FALSE(c->isRewardedAdisbeingLoaded);
  // A guard left pending would fire during some later load and clear its flag, letting a second
  // load start beside it.
  EXPECT_FALSE(c->isInvoking("resetRewardedAdisbeingLoaded"));
}

TEST_F(AdsTest, RewardedRetriesGrowAndResetOnALoad) {
  h.sim->behaviour(AdFormat::Rewarded).failNextLoads = 3;
  h.sim->behaviour(AdFormat::Rewarded).loadLatency = 0;
  AdController* c = h.ready();
  // Failures come at once, so the retries wait 2 and 4 s and the third failure falls inside this
  // run. The third wait is 8 s, which the next run covers; that load succeeds and sets the count
  // back to 0.
  h.run(2 + 4 + 1);
  EXPECT_EQ(c->rewardedRetryAttempt, 3);
  h.run(8);
  EXPECT_EQ(c->rewardedRetryAttempt, 0);
  EXPECT_TRUE(c->IsRewardedAdAvailable());
}

// The SDK loses the close: requests are refused while the ad may still be up, and after the
// watchdog time it counts as closed, decided as a close would decide it, and the next request
// is served again. A close that turns up after that decides nothing more.
TEST_F(AdsTest, ALostCloseCountsAsAClosedAdAfterTheWatchdogTime) {
  using sdk::mediation::CallbackKind;
  using sdk::mediation::CallbackTwist;
  // Both outcomes of a lost close are tried: with the reward reported the ad must pay, and with
  // the reward lost as well it must count as a skip.
  for (bool earned : {true, false}) {
    SCOPED_TRACE(earned ? "reward reported" : "reward lost too");
    AdsHarness t;
    RewardProbe p;
    AdController* c = t.ready();
    t.sim->twistNext(AdFormat::Rewarded, CallbackKind::Hidden, CallbackTwist::Lose);
    if (!earned) t.sim->twistNext(AdFormat::Rewarded, CallbackKind::RewardReceived, CallbackTwist::Lose);
    c->ShowAd(AT::REWARDED, "Get_Hints_Rwd", p.action());
    // The ad is over on the SDK's side after 15 s, but the controller has had no close and still
    // treats it as on screen, so the next request is refused.
    t.run(20);
    EXPECT_FALSE(t.sim->fullscreenOnScreen());
    EXPECT_TRUE(c->isRewardedAdOnScreen());
    c->ShowAd(AT::REWARDED, "Get_Hints_Rwd", p.action());
    EXPECT_EQ(t.decisions("rewarded refused: one on screen"), 1);

    t.world.setApplicationPaused(true);  // time in the background does not count
    // If background time counted, the ad would now be at 80 s, well past the limit, and no longer
    // on screen.
    t.run(60);
    t.world.setApplicationPaused(false);
    EXPECT_TRUE(c->isRewardedAdOnScreen());
    // The 20 s before the pause and these 40.1 s make 60.1 s in the foreground, just past the
    // watchdog.
    t.run(AdController::kFullscreenWatchdogSeconds - 20 + 0.1);
    EXPECT_FALSE(c->isRewardedAdOnScreen());
    EXPECT_EQ(t.decisions("rewarded watchdog: counted as closed"), 1);
    EXPECT_EQ(t.log.count(eng::LogLevel::Warning, "-------- Rewarded ad never reported its close; counted as closed --------"), 1);
    // A resume pays an ad that has earned its reward while it is still up, so a single grant here
    // also means that the watchdog's close does not pay it a second time.
    EXPECT_EQ(p.granted, earned ? 1 : 0);
    EXPECT_EQ(p.cancelled, earned ? 0 : 1);
    EXPECT_EQ(p.sound, (std::vector<bool>{false, true}));

    t.sim->emit(AdFormat::Rewarded, CallbackKind::Hidden, AdsIds::RewardedAdUnitId());
    // These 3 s also give the next ad time to load, so the request below can be served.
    t.run(3);
    EXPECT_EQ(p.granted, earned ? 1 : 0) << "the late close grants nothing more";
    c->ShowAd(AT::REWARDED, "Get_Hints_Rwd", p.action());
    EXPECT_TRUE(c->isRewardedAdOnScreen()) << "the next request is served";
    t.run(15.2);
    // Only one callback of each kind was set to be lost, so this ad closes normally and adds one
    // grant: 1 + 1 = 2 if the first had earned its reward, 0 + 1 = 1 if not.
    EXPECT_EQ(p.granted, earned ? 2 : 1);
  }
}

TEST_F(AdsTest, CallbacksFromAWorkerThreadAreHandledOnTheMainThread) {
  AdsHarness t([](SimulatedMediationSettings& s) { s.deliverOnWorkerThread = true; });
  const auto mainThread = std::this_thread::get_id();
  // A default thread id matches no running thread, so the final comparison also fails if the
  // reward action never runs.
  std::thread::id rewardThread;
  AdController* c = t.ready();
  ASSERT_TRUE(c->IsRewardedAdAvailable());
  c->ShowAd(AT::REWARDED, "Get_Hints_Rwd", [&] { rewardThread = std::this_thread::get_id(); });
  t.run(15.2);
  EXPECT_EQ(rewardThread, mainThread);
}

}  // namespace
}  // namespace adstest
