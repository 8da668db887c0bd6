// AdController: the app-open ad, on resume and once on the start-up scene.
#include "ads/constants/AdConstants.h"
#include "ads/controller/AdController.h"
#include "ads/remote/QuarnRemoteConfig.h"
#include "controller/AdControllerInternal.h"
#include "engine/core/SceneManager.h"

using sdk::mediation::AdCallbacks;
using sdk::mediation::AdFormat;

// Loads, shows and reloads the app-open ad, and decides on a request whether one may appear.
// InitializeAppOpenAds registers the SDK callbacks through onMain and asks for a load;
// ShowAppLovinAppOpen runs a chain of refusals, recording the outcome, and shows the ad or asks
// for another load. Closing an ad stamps the capping times shared with the interstitial and starts
// the next load, while a failed load is retried after a delay. IsAdWasShowing, shared with the
// other ad kinds, lets one resume after an ad pass without an app-open ad.
bool AdController::IsAppOpenAdReadyToLoad() const {
  return !AdsIds::AppOpenAdUnitId_MAX().empty() && AdConstants::shouldDisplayAds() &&
         AdConstants::showApplovinAppOpen && !isAppOpenAdisbeingLoaded && isSdkInitialized;
}

bool AdController::IsAppOpenAdAvailable() const {
  const std::string unit = AdsIds::AppOpenAdUnitId_MAX();
  return !unit.empty() && sdk().isAdReady(AdFormat::AppOpen, unit) && AdConstants::shouldDisplayAds() &&
         AdConstants::showApplovinAppOpen && now() >= currentTime_AppOpenAd + AdConstants::adDelay && isSdkInitialized;
}

void AdController::InitializeAppOpenAds() {
  if (!IsAppOpenAdReadyToLoad() || !QuarnRemoteConfig::Use_AppOpen_Ad) return;
  eng::Log::info("-------- Initializing App Open Ad --------");
  ResetAppOpenTime();
  AdCallbacks cb;
  cb.hidden = onMain("app_open hidden", [](AdController& c, const std::string& unit, const AdInfo& info) {
    c.OnAppOpenDismissedEvent(unit, info);
  });
  cb.loaded = onMain("app_open loaded", [](AdController& c, const std::string&, const AdInfo&) { c.onAppOpenLoaded(); });
  cb.loadFailed = onMain("app_open load_failed", [](AdController& c, const std::string&, const ErrorInfo& e) {
    c.onAppOpenLoadFailed(e);
  });
  cb.displayFailed = onMain("app_open display_failed",
                            [](AdController& c, const std::string&, const ErrorInfo& e, const AdInfo&) {
                              c.onAppOpenDisplayFailed(e);
                            });
  cb.revenuePaid = onMain("app_open revenue", [](AdController& c, const std::string&, const AdInfo& info) {
    eng::Log::info("=============> App Open Ads Renevue Paid <===============");
    c.forwardRevenue("App_Open", info);
  });
  // Subscribed before the load is requested, so the answer to that load finds its handlers in
  // place.
  subscribe(AdFormat::AppOpen, std::move(cb));
  reloadAppOpen();
}

void AdController::reloadAppOpen() { sdk().loadAd(AdFormat::AppOpen, AdsIds::AppOpenAdUnitId_MAX()); }

void AdController::ShowAppLovinAppOpen(const std::string& placement) {
  recorder().add(ads::RecordKind::Request, "ShowAppLovinAppOpen " + placement);
  auto decide = [this](const char* what) { recorder().add(ads::RecordKind::Decision, what); };
  if (!QuarnRemoteConfig::Use_AppOpen_Ad) return decide("app_open off remotely");
  // Tested before capping, so the resume after an ad uses up the flag even when capping would
  // refuse it anyway; otherwise the flag would linger and swallow a later request.
  if (AdConstants::IsAdWasShowing) {
    AdConstants::IsAdWasShowing = false;
    return decide("app_open swallowed: resume after an ad");
  }
  // With appOpenCappingTime at 100 and a delay of 30, a request at 129 is refused and one at 130
  // goes on.
  if (appOpenCappingTime + QuarnRemoteConfig::adDelayTime_sdk > now()) {
    eng::Log::info("----- Not Showing App Open Ad due to Time Capping. ------");
    return decide("app_open capped");
  }
  if (!AdConstants::shouldDisplayAds()) return decide("app_open refused: ads off");
  const std::string unit = AdsIds::AppOpenAdUnitId_MAX();
  if (unit.empty()) return decide("app_open off: no unit id");
  warnUnknownPlacement(placement, AdFormat::AppOpen);
  if (sdk().isAdReady(AdFormat::AppOpen, unit)) {
    decide("app_open shown");
    reportAnalytics(AdType::OPEN_AD_MAX);
    // Set before the ad opens, so the resume that follows its close is swallowed above;
    // onAppOpenDisplayFailed takes it back when nothing was shown.
    AdConstants::IsAdWasShowing = true;
    sdk().showAd(AdFormat::AppOpen, unit, placement);
    return;
  }
  eng::Log::info("Load App Open Ad");
  decide("app_open not ready");
  sdk().loadAd(AdFormat::AppOpen, unit);
}

void AdController::onAppOpenLoaded() {
  isAppOpenAdisbeingLoaded = false;
  // The guard of the finished load must go, or it could fire during a later load and clear that
  // load's flag.
  cancelInvoke(&AdController::resetAppOpenAdisbeingLoaded);
  const eng::SceneInfo* active = world().scenes().activeScene();
  // Needs the scene with build index 0. The flag is cleared whatever ShowAppLovinAppOpen decided,
  // so a capped or refused attempt is not repeated.
  if (showMaxOpenAdOnSplashSecondTime && active && active->buildIndex == 0) {
    ShowAppLovinAppOpen("AppOpenFirstTime");
    showMaxOpenAdOnSplashSecondTime = false;
  }
  eng::Log::info("=============> Loaded App Open Ads <===============");
}

void AdController::onAppOpenLoadFailed(const ErrorInfo&) {
  isAppOpenAdisbeingLoaded = false;
  cancelInvoke(&AdController::resetAppOpenAdisbeingLoaded);
  eng::Log::info("=============> Load Failed App Open Ads <===============");
  ++appOpenRetryAttempt;
  invoke(&AdController::reloadAppOpen, retryDelay(appOpenRetryAttempt));
}

void AdController::onAppOpenDisplayFailed(const ErrorInfo&) {
  eng::Log::info("=============> Display Failed App Open Ads <===============");
  AdConstants::IsAdWasShowing = false;
}

void AdController::OnAppOpenDismissedEvent(const std::string&, const AdInfo&) {
  if (!IsAppOpenAdReadyToLoad()) return;
  eng::Log::info("=============> Closed App Open Ads <===============");
  // One reading for all the stamps: with a close at 200 and adDelayTime_sdk at 30, app-open and
  // interstitial requests are both capped until 230.
  const double t = now();
  currentTime_AppOpenAd = t;
  appOpenCappingTime = t;
  interstitialCappingTime = t;
  isAppOpenAdisbeingLoaded = true;
  // Without an answer to this load, IsAppOpenAdReadyToLoad would stay false and every later
  // close would be ignored.
  invoke(&AdController::resetAppOpenAdisbeingLoaded, kLoadGuardSeconds);
  reloadAppOpen();
}
