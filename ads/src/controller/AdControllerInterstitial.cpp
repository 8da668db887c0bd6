// AdController: the interstitial, and the requests by kind (LoadAd, ShowAd).
#include "ads/constants/AdConstants.h"
#include "ads/controller/AdController.h"
#include "ads/remote/QuarnRemoteConfig.h"
#include "controller/AdControllerInternal.h"

using sdk::mediation::AdCallbacks;
using sdk::mediation::AdFormat;

namespace {

// Runs the interstitial from load to close, and routes requests by ad kind to it or to the
// rewarded ad. ShowInterstitial checks capping, a panel already running and availability in that
// order, then starts a routine that freezes the game behind the loading panel before the SDK shows
// the ad. isIntersitialOpened is set just before that and cleared on close or display failure;
// while it is set no load starts, and without it those two events are ignored. Both endings ask
// for the next ad. InitializeInterstitialAds needs the SDK initialized, or it returns without
// registering callbacks.
constexpr float kPanelSeconds = 2;  // real seconds of the loading panel before an interstitial

}  // namespace

// Holds the game still behind the loading panel; whether the wait ends or the routine is
// stopped (the controller disabled or destroyed), the time scale goes back to 1 and the
// panel away.
struct AdController::PanelGuard {
  // Held as Refs and tested before use, since the controller or the panel may be gone by the time
  // the guard is released.
  eng::Ref<AdController> controller;
  eng::Ref<eng::GameObject> panel;
  // True from construction to the first release, so the destructor does nothing after an explicit
  // release. A second pass would set the time scale to 1 over whatever the game had chosen since.
  bool up = false;

  explicit PanelGuard(AdController& c) : controller(&c), panel(c.adLoadingPanel) {
    up = true;
    // ShowInterstitial refuses while this is true, which keeps two guards from holding the time
    // scale together.
    c.panelRunning_ = true;
    eng::Time::setTimeScale(0);
    if (auto* p = panel.get()) p->setActive(true);
    c.recorder().add(ads::RecordKind::State, "timeScale 0");
  }
  void release() {
    if (!up) return;
    up = false;
    eng::Time::setTimeScale(1);
    if (auto* p = panel.get()) p->setActive(false);
    if (AdController* c = controller.get()) {
      c->panelRunning_ = false;
      c->recorder().add(ads::RecordKind::State, "timeScale 1");
    }
  }
  ~PanelGuard() { release(); }
  PanelGuard(const PanelGuard&) = delete;
  PanelGuard& operator=(const PanelGuard&) = delete;
};

// --- Requests by kind -------------------------------------------------------------------------

void AdController::LoadAd(AdType type) {
  recorder().add(ads::RecordKind::Request, std::string("LoadAd ") + kindName(type));
  switch (type) {
    case AdType::STATIC:
    case AdType::INTERSTITIAL:
      // LoadInterstitial tests this too, through IsInterstitialReadyToLoad. The rewarded kinds
      // below load even with ads off.
      if (AdConstants::shouldDisplayAds()) LoadInterstitial();
      break;
    case AdType::REWARDED:
    case AdType::REWARDED_INTERSTITIAL: LoadRewardedAd(); break;
    default: break;
  }
}

void AdController::ShowAd(AdType type, const std::string& adPlacement, Action rewardAction) {
  recorder().add(ads::RecordKind::Request, std::string("ShowAd ") + kindName(type) + " " + adPlacement);
  switch (type) {
    case AdType::STATIC:
    case AdType::INTERSTITIAL:
      warnUnknownPlacement(adPlacement, AdFormat::Interstitial);
      if (AdConstants::shouldDisplayAds())
        ShowInterstitial(adPlacement);
      else
        recorder().add(ads::RecordKind::Decision, "interstitial refused: ads off");
      break;
    case AdType::REWARDED:
    case AdType::REWARDED_INTERSTITIAL:
      warnUnknownPlacement(adPlacement, AdFormat::Rewarded);
      // Only logged: the ad still goes ahead, and DecideForReward tests the action before calling
      // it.
      if (!rewardAction) eng::Log::info("Your Reward Action is null User will not Get any Reward");
      ShowRewardedAd(std::move(rewardAction), adPlacement);
      break;
    default: break;
  }
}

// --- Readiness ----------------------------------------------------------------------------------

bool AdController::IsInterstitialReadyToLoad() const {
  return !AdsIds::InterstitialAdUnitId().empty() && AdConstants::shouldDisplayAds() &&
         AdConstants::showInterstitialAd && !isInterstitialAdisbeingLoaded && isSdkInitialized;
}

// adDelay counts from currentTime_Interstitial, which is separate from interstitialCappingTime:
// the latter also moves when an app-open or rewarded ad closes.
bool AdController::IsInterstitialAdAvailable() const {
  const std::string unit = AdsIds::InterstitialAdUnitId();
  return !unit.empty() && sdk().isAdReady(AdFormat::Interstitial, unit) && AdConstants::shouldDisplayAds() &&
         AdConstants::showInterstitialAd && isSdkInitialized &&
         now() >= currentTime_Interstitial + AdConstants::adDelay;
}

// The opposite of the capping test in ShowInterstitial: with a capping time of 100 and a delay of
// 30 it is false at 129 and true from 130.
bool AdController::IsInterTimeComplete() const {
  return now() >= interstitialCappingTime + QuarnRemoteConfig::adDelayTime_sdk;
}

// --- Interstitial ---------------------------------------------------------------------------------

void AdController::InitializeInterstitialAds() {
  if (!IsInterstitialReadyToLoad()) return;
  eng::Log::info("-------- Initializing interstitial Ad --------");
  ResetInterstitialTime();
  AdCallbacks cb;
  cb.loaded = onMain("interstitial loaded", [](AdController& c, const std::string&, const AdInfo&) {
    c.onInterstitialLoaded();
  });
  cb.loadFailed = onMain("interstitial load_failed", [](AdController& c, const std::string&, const ErrorInfo& e) {
    c.onInterstitialLoadFailed(e);
  });
  cb.displayFailed = onMain("interstitial display_failed",
                            [](AdController& c, const std::string&, const ErrorInfo& e, const AdInfo&) {
                              c.onInterstitialDisplayFailed(e);
                            });
  cb.hidden = onMain("interstitial hidden", [](AdController& c, const std::string&, const AdInfo&) {
    c.onInterstitialHidden();
  });
  cb.revenuePaid = onMain("interstitial revenue", [](AdController& c, const std::string&, const AdInfo& info) {
    eng::Log::info("-------- Interstitial revenue paid --------");
    AdConstants::IsAdWasShowing = true;
    c.forwardRevenue("Interstitial", info);
  });
  subscribe(AdFormat::Interstitial, std::move(cb));
  LoadInterstitial();
}

void AdController::LoadInterstitial() {
  if (isIntersitialOpened || !IsInterstitialReadyToLoad()) return;
  // Makes further calls return until the load is answered; the delayed reset below frees it after
  // kLoadGuardSeconds if no answer comes, so loading can't stall for good.
  isInterstitialAdisbeingLoaded = true;
  invoke(&AdController::resetInterstitialAdisbeingLoaded, kLoadGuardSeconds);
  sdk().loadAd(AdFormat::Interstitial, AdsIds::InterstitialAdUnitId());
}

void AdController::ShowInterstitial(const std::string& placement) {
  if (interstitialCappingTime + QuarnRemoteConfig::adDelayTime_sdk > now()) {
    eng::Log::info("--------Not Showing Inter Due To Time Capping.--------");
    recorder().add(ads::RecordKind::Decision, "interstitial capped");
    return;
  }
  if (panelRunning_) {
    // The ad of the panel already up is the one that shows; a second panel would show it twice.
    recorder().add(ads::RecordKind::Decision, "interstitial already on its way");
    return;
  }
  // False covers more than a missing ad: adDelay not yet over also ends in "not ready", and
  // LoadInterstitial then decides for itself whether a load is due.
  if (IsInterstitialAdAvailable()) {
    recorder().add(ads::RecordKind::Decision, "interstitial panel " + placement);
    startRoutine(InterstitialAfterPanel(placement));
    return;
  }
  eng::Log::info("-------- Interstitial Ad is not ready yet --------");
  recorder().add(ads::RecordKind::Decision, "interstitial not ready");
  LoadInterstitial();
}

// The placement is taken by value because the routine goes on after ShowInterstitial has returned,
// when a reference could dangle.
eng::Routine AdController::InterstitialAfterPanel(std::string placement) {
  PanelGuard guard(*this);
  // Real seconds are needed: the guard has set the time scale to 0, so a wait in scaled time would
  // not end.
  co_await eng::WaitForSecondsRealtime{kPanelSeconds};
  // Released by hand rather than at the end of the routine, so the time scale is back and the
  // panel gone before the ad opens.
  guard.release();
  reportAnalytics(AdType::INTERSTITIAL);
  UpdateGameSound(false);
  AdConstants::resumeFromAds = true;
  // Set before showAd, since the hidden and display-failed handlers ignore events that find it
  // false.
  isIntersitialOpened = true;
  interstitialUp_ = 0;
  sdk().showAd(AdFormat::Interstitial, AdsIds::InterstitialAdUnitId(), placement);
}

void AdController::onInterstitialLoaded() {
  eng::Log::info("-------- Interstitial loaded --------");
  isInterstitialAdisbeingLoaded = false;
  cancelInvoke(&AdController::resetInterstitialAdisbeingLoaded);
  interstitialRetryAttempt = 0;
}

void AdController::onInterstitialLoadFailed(const ErrorInfo& error) {
  ++interstitialRetryAttempt;
  eng::Log::info(std::string("-------- Interstitial failed to load with error code: ") + toString(error.code) +
                 " --------");
  isInterstitialAdisbeingLoaded = false;
  cancelInvoke(&AdController::resetInterstitialAdisbeingLoaded);
  invoke(&AdController::LoadInterstitial, retryDelay(interstitialRetryAttempt));
}

void AdController::onInterstitialDisplayFailed(const ErrorInfo& error) {
  if (!isIntersitialOpened) {
    recorder().add(ads::RecordKind::Decision, "interstitial display_failed ignored: none on screen");
    return;
  }
  AdConstants::resumeFromAds = false;
  eng::Log::info(std::string("-------- Interstitial failed to display with error code: ") + toString(error.code) +
                 " --------");
  UpdateGameSound(true);
  // Cleared before LoadInterstitial, which returns at once while an ad counts as open.
  isIntersitialOpened = false;
  LoadInterstitial();
}

void AdController::onInterstitialHidden() {
  // A repeated close, or one arriving after endInterstitial has already counted the ad as closed,
  // stops here and so can't move the capping times.
  if (!isIntersitialOpened) {
    recorder().add(ads::RecordKind::Decision, "interstitial hidden ignored: none on screen");
    return;
  }
  endInterstitial(false);
}

// The lost argument changes only the log and the record; the cleanup is the same either way.
void AdController::endInterstitial(bool lost) {
  if (lost) {
    eng::Log::warning("-------- Interstitial never reported its close; counted as closed --------");
    recorder().add(ads::RecordKind::Decision, "interstitial watchdog: counted as closed");
  }
  AdConstants::resumeFromAds = false;
  AdConstants::IsAdWasShowing = true;
  eng::Log::info("-------- Interstitial dismissed --------");
  const double t = now();
  currentTime_Interstitial = t;
  interstitialCappingTime = t;
  appOpenCappingTime = t;
  UpdateGameSound(true);
  isIntersitialOpened = false;
  LoadInterstitial();
}
