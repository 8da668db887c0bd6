// AdController: the rewarded ad and the reward decision.
#include "ads/constants/AdConstants.h"
#include "ads/controller/AdController.h"
#include "controller/AdControllerInternal.h"
#include "engine/storage/KeyValueStore.h"

using sdk::mediation::AdCallbacks;
using sdk::mediation::AdFormat;

// Gate for both InitializeRewardedAds and LoadRewardedAd. It answers false while a load is in
// flight, so a second caller starts no second request, and an empty unit id keeps the format off.
bool AdController::IsRewardedAdReadyToLoad() const {
  return !AdsIds::RewardedAdUnitId().empty() && AdConstants::showRewardedAd && !isRewardedAdisbeingLoaded &&
         isSdkInitialized;
}

// Besides a ready ad, this needs the pause counted from currentTime_Rewarded to be over. With that
// time at 100 and an AdDelayReward of 30, the answer stays false until now() reaches 130.
bool AdController::IsRewardedAdAvailable() const {
  const std::string unit = AdsIds::RewardedAdUnitId();
  // The empty test comes first, so the SDK is not asked about a unit that has no id.
  return !unit.empty() && sdk().isAdReady(AdFormat::Rewarded, unit) && AdConstants::showRewardedAd &&
         now() >= currentTime_Rewarded + AdConstants::AdDelayReward && isSdkInitialized;
}

// Has no effect before the SDK is initialized, so it must be called after that. Each handler goes
// through onMain, so it runs on the main thread and may change the controller's fields directly.
void AdController::InitializeRewardedAds() {
  if (!IsRewardedAdReadyToLoad()) return;
  eng::Log::info("-------- Initializing Rewarded Ad --------");
  ResetRewardedTime();
  AdCallbacks cb;
  cb.loaded = onMain("rewarded loaded", [](AdController& c, const std::string&, const AdInfo&) { c.onRewardedLoaded(); });
  cb.loadFailed = onMain("rewarded load_failed", [](AdController& c, const std::string&, const ErrorInfo& e) {
    c.onRewardedLoadFailed(e);
  });
  cb.displayFailed = onMain("rewarded display_failed",
                            [](AdController& c, const std::string&, const ErrorInfo& e, const AdInfo&) {
                              c.onRewardedDisplayFailed(e);
                            });
  cb.displayed = onMain("rewarded displayed", [](AdController& c, const std::string&, const AdInfo&) {
    c.onRewardedDisplayed();
  });
  cb.clicked = onMain("rewarded clicked", [](AdController&, const std::string&, const AdInfo&) {
    eng::Log::info("-------- Rewarded ad clicked --------");
  });
  cb.hidden = onMain("rewarded hidden", [](AdController& c, const std::string&, const AdInfo&) { c.onRewardedHidden(); });
  cb.rewardReceived = onMain("rewarded reward", [](AdController& c, const std::string&, const sdk::mediation::Reward&,
                                                   const AdInfo&) { c.onRewardedReward(); });
  cb.revenuePaid = onMain("rewarded revenue", [](AdController& c, const std::string&, const AdInfo& info) {
    eng::Log::info("-------- Rewarded ad revenue paid --------");
    AdConstants::IsAdWasShowing = true;
    c.forwardRevenue("Rewarded", info);
  });
  // Subscribed before the first load, so that its result finds the handlers in place.
  subscribe(AdFormat::Rewarded, std::move(cb));
  LoadRewardedAd();
}

void AdController::LoadRewardedAd() {
  if (!IsRewardedAdReadyToLoad()) return;
  isRewardedAdisbeingLoaded = true;
  // Scheduled for a load that never reports back; onRewardedLoaded and onRewardedLoadFailed both
  // cancel it.
  invoke(&AdController::resetRewardedAdisbeingLoaded, kLoadGuardSeconds);
  sdk().loadAd(AdFormat::Rewarded, AdsIds::RewardedAdUnitId());
}

// Stores the action now; it runs later, from DecideForReward after the close or from grantOnResume
// before it. When no ad can be shown the action does not run, and the caller hears of it through
// noRewardedVideoMethod.
void AdController::ShowRewardedAd(Action rewardAction, const std::string& adPlacement) {
  if (rewardedOnScreen_) {
    // The ad on screen keeps its own reward action and its earned flag.
    eng::Log::warning("-------- Rewarded Ad is already showing --------");
    recorder().add(ads::RecordKind::Decision, "rewarded refused: one on screen");
    return;
  }
  gaveRewardAction = std::move(rewardAction);
  // State of the previous ad must not reach this one: a leftover sawRewarded would pay for an ad
  // that was closed early, and a leftover rewardGrantedEarly_ would swallow the new reward.
  AdConstants::sawRewarded = false;
  rewardGrantedEarly_ = false;
  rewardedPlacement_ = adPlacement;
  if (IsRewardedAdAvailable()) {
    recorder().add(ads::RecordKind::Decision, "rewarded shown " + adPlacement);
    reportAnalytics(AdType::REWARDED);
    UpdateGameSound(false);
    AdConstants::resumeFromAds = true;
    // The reward, hidden and display_failed handlers ignore their callback while this is false, so
    // it is set before the SDK is asked to show.
    rewardedOnScreen_ = true;
    rewardedUp_ = 0;
    sdk().showAd(AdFormat::Rewarded, AdsIds::RewardedAdUnitId(), adPlacement);
    return;
  }
  eng::Log::info("-------- Rewarded Ad is not ready yet --------");
  recorder().add(ads::RecordKind::Decision, "rewarded not ready");
  NoAdAvailable();
  // Prepares an ad for the next attempt; if one is already loading, the gate turns this into a
  // no-op.
  LoadRewardedAd();
}

void AdController::NoAdAvailable() {
  eng::Log::info("-------- No Rewarded Ad Available --------");
  ShowNativeAlert();
  noRewardedVideoMethod.invoke();
}

// Settles a closed ad in one of three ways: already paid by grantOnResume, earned and paid here,
// or not earned, which invokes cancelRewardedAdMethod. The early case is tested first because
// grantOnResume clears sawRewarded, so the ad would otherwise be reported as skipped.
void AdController::DecideForReward() {
  if (rewardGrantedEarly_) {
    rewardGrantedEarly_ = false;
    recorder().add(ads::RecordKind::Decision, "reward already granted on resume");
    return;
  }
  if (AdConstants::sawRewarded) {
    AdConstants::sawRewarded = false;  // one reward per earned ad
    // Cleared before the action runs: the action may earn the next reward itself.
    eng::Prefs::DeleteKey(kPendingRewardKey);
    if (shouldResetIntersititialTimeOnReward) {
      const double t = now();
      currentTime_Interstitial = t;
      interstitialCappingTime = t;
    }
    eng::Log::info("-------- Gave Reward --------");
    recorder().add(ads::RecordKind::Reward, "granted");
    // A copy: the action may ask for the next rewarded ad, which replaces gaveRewardAction.
    if (Action reward = gaveRewardAction) reward();
    return;
  }
  eng::Log::info("-------- Reward Skipped --------");
  recorder().add(ads::RecordKind::Reward, "skipped");
  cancelRewardedAdMethod.invoke();
}

void AdController::onRewardedLoaded() {
  eng::Log::info("-------- Rewarded ad loaded --------");
  isRewardedAdisbeingLoaded = false;
  cancelInvoke(&AdController::resetRewardedAdisbeingLoaded);
  rewardedRetryAttempt = 0;
}

void AdController::onRewardedLoadFailed(const ErrorInfo& error) {
  ++rewardedRetryAttempt;
  eng::Log::info(std::string("-------- Rewarded ad failed to load with error code: ") + toString(error.code) +
                 " --------");
  // Must be cleared before the retry comes due, or LoadRewardedAd would stop at its gate and the
  // chain of retries would end.
  isRewardedAdisbeingLoaded = false;
  cancelInvoke(&AdController::resetRewardedAdisbeingLoaded);
  // The counter is 1 on the first failure and goes back to 0 on a successful load, so the delay
  // depends on the number of failures in a row.
  invoke(&AdController::LoadRewardedAd, retryDelay(rewardedRetryAttempt));
}

// Ends the show without a close: the reward action does not run, and currentTime_Rewarded stays as
// it was, so a failed display does not start a new pause.
void AdController::onRewardedDisplayFailed(const ErrorInfo& error) {
  if (!rewardedOnScreen_) {
    recorder().add(ads::RecordKind::Decision, "rewarded display_failed ignored: none on screen");
    return;
  }
  rewardedOnScreen_ = false;
  AdConstants::resumeFromAds = false;
  eng::Log::info(std::string("-------- Rewarded ad failed to display with error code: ") + toString(error.code) +
                 " --------");
  UpdateGameSound(true);
  NoAdAvailable();
  LoadRewardedAd();
}

void AdController::onRewardedDisplayed() {
  eng::Log::info("-------- Rewarded ad displayed --------");
  AdConstants::IsAdWasShowing = true;
}

// Only marks the reward as earned. The action waits for DecideForReward at the close, or for
// grantOnResume if that comes first.
void AdController::onRewardedReward() {
  if (!rewardedOnScreen_) {
    // A reward that arrives after its ad closed (or with none shown) earns nothing.
    recorder().add(ads::RecordKind::Decision, "rewarded reward ignored: none on screen");
    return;
  }
  eng::Log::info("-------- Rewarded ad received reward --------");
  if (rewardGrantedEarly_) return;  // a copy of a reward granted already
  AdConstants::sawRewarded = true;
  // Kept until granted, through a background or a kill.
  eng::Prefs::SetString(kPendingRewardKey, rewardedPlacement_.empty() ? "rewarded" : rewardedPlacement_);
}

std::string AdController::pendingReward() { return eng::Prefs::GetString(kPendingRewardKey, ""); }

// Pays an earned reward while its ad still counts as on screen. For example, the reward callback
// sets sawRewarded and the key, this call pays and removes both, and the later close finds
// rewardGrantedEarly_ and pays nothing more.
void AdController::grantOnResume() {
  if (!rewardedOnScreen_ || !AdConstants::sawRewarded || pendingReward().empty()) return;
  AdConstants::sawRewarded = false;
  rewardGrantedEarly_ = true;
  eng::Prefs::DeleteKey(kPendingRewardKey);
  eng::Log::info("-------- Gave Reward (on resume) --------");
  recorder().add(ads::RecordKind::Reward, "granted");
  if (Action reward = gaveRewardAction) reward();
}

// Hands a reward left in storage to the world's restorer, by placement name. The original action
// is not stored, so the name is all that the restorer gets.
void AdController::restorePendingReward() {
  // A reward of the ad on screen belongs to that ad's own close.
  if (rewardedOnScreen_) return;
  const std::string placement = pendingReward();
  if (placement.empty()) return;
  const auto* restorer = world().service<ads::detail::RewardRestorerService>();
  if (!restorer || !restorer->restorer) {
    recorder().add(ads::RecordKind::Decision, "reward pending " + placement);
    return;
  }
  // Deleted before the call, so that a look at pendingReward() from inside the restorer does not
  // find the same reward again. A refusal puts the key back for a later try.
  eng::Prefs::DeleteKey(kPendingRewardKey);
  if (!restorer->restorer(placement)) {
    eng::Prefs::SetString(kPendingRewardKey, placement);
    recorder().add(ads::RecordKind::Decision, "reward pending " + placement);
    return;
  }
  eng::Log::info("-------- Gave Reward (earned before a restart) --------");
  recorder().add(ads::RecordKind::Reward, "granted");
  recorder().add(ads::RecordKind::Decision, "reward restored " + placement);
}

void AdController::onRewardedHidden() {
  if (!rewardedOnScreen_) {
    recorder().add(ads::RecordKind::Decision, "rewarded hidden ignored: none on screen");
    return;
  }
  endRewarded(false);
}

// Common end of a shown ad, with lost set when no close was reported. A hidden callback that comes
// after a lost end finds rewardedOnScreen_ false and is ignored, so the reward is not decided
// twice.
void AdController::endRewarded(bool lost) {
  if (lost) {
    eng::Log::warning("-------- Rewarded ad never reported its close; counted as closed --------");
    recorder().add(ads::RecordKind::Decision, "rewarded watchdog: counted as closed");
  }
  // Cleared before DecideForReward, since the reward action may call ShowRewardedAd, which refuses
  // while an ad is on screen.
  rewardedOnScreen_ = false;
  AdConstants::resumeFromAds = false;
  eng::Log::info("-------- Rewarded ad dismissed --------");
  const double t = now();
  currentTime_Rewarded = t;
  // The close of a rewarded ad moves this time even when no reward was earned;
  // currentTime_Interstitial moves only with a granted reward.
  interstitialCappingTime = t;
  UpdateGameSound(true);
  AdConstants::IsAdWasShowing = true;
  DecideForReward();
  // Comes last; if the reward action has already started a load, the gate skips this one.
  LoadRewardedAd();
}
