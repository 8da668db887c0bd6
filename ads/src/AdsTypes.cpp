/*
 * Fills a type registry with the ads package's components, each under its class name and a
 * one-line description, and installs the package's function links on the way. Engine types go in
 * first, the links next and the components last. The registry belongs to the caller while the
 * links are process-wide statics, so a second call with another registry assigns the same links
 * again.
 */
#include "ads/AdsTypes.h"

#include "ads/PackageState.h"
#include "ads/admob/QuarnAdmobManager.h"
#include "ads/analytics/QuarnAnalysisManager.h"
#include "ads/attribution/TenjinSdkInitializer.h"
#include "ads/controller/AdController.h"
#include "ads/country/CountryChecker.h"
#include "ads/device/AdsSettings.h"
#include "ads/device/DeviceSettingsManager.h"
#include "ads/device/GarbageMemoryManager.h"
#include "ads/overlay/QuarnAdOverlay.h"
#include "ads/rateus/InappReviewManager.h"
#include "ads/rateus/NativeAndroidRateDialogListener.h"
#include "ads/rateus/RateUsPopup.h"
#include "ads/session/QuarnSessionAnalyticsManager.h"
#include "ads/remote/QuarnRemoteConfig.h"
#include "ads/utils/GameplayTimerAd.h"
#include "ads/utils/InternetCheck.h"
#include "ads/utils/LoadSceneManager.h"
#include "ads/utils/Quarn_NotificationPermission.h"
#include "engine/boot/EngineTypes.h"

namespace ads {

void registerAdsTypes(eng::TypeRegistry& r) {
  eng::registerEngineTypes(r);  // the engine's bases first
  // Changes nothing in `r`; until it has run, a remote fetch leaves every setting at its current
  // value.
  linkPackage();
  r.add<AdController>("AdController", "drives the ad-mediation SDK: banner, MREC, interstitial, rewarded, app-open");
  // A scene need not place this one: the reviewManager link adds it to the controller's object
  // when it is absent.
  r.add<InappReviewManager>("InappReviewManager", "the in-app review flow on the ad controller's object");
  r.add<QuarnAnalysisManager>("QuarnAnalysisManager", "consent, the analytics suite's start-up, then the ad controller; analytics events");
  // An instance carries no settings of its own, so several of them would share one set of values.
  r.add<QuarnRemoteConfig>("QuarnRemoteConfig", "the remote settings (all static)");
  r.add<QuarnAdOverlay>("QuarnAdOverlay", "draws the simulated SDK's ads on screen: full-screen with countdown and close, banner, MREC");
  r.add<CountryChecker>("CountryChecker", "asks the country endpoint once at creation; sets russiaCountry for an exact \"RU\"");
  r.add<AdsSettings>("AdsSettings", "the shipped device settings and low-end model list, read from a file");
  r.add<DeviceSettingsManager>("DeviceSettingsManager", "fewer ads on weak devices: applied when the ad controller starts");
  // The text repeats kHighWater by hand (134217728 = 128 * 1024 * 1024), so a changed threshold
  // needs a changed description.
  r.add<GarbageMemoryManager>("GarbageMemoryManager",
                              "the memory-pressure collector: past 128 MB resident, drops the caches nothing uses");
  // Each mark's switch defaults to false, so a freshly added component sends no mark until its
  // fields are set.
  r.add<QuarnSessionAnalyticsManager>("QuarnSessionAnalyticsManager",
                                      "sends Session_N_Minutes at the marks switched on, in real time");
  r.add<TenjinSdkInitializer>("TenjinSdkInitializer", "connects the attribution SDK at start and forwards paid impressions");
  r.add<QuarnAdmobManager>("QuarnAdmobManager", "the package's bottom banner on the direct ad SDK, hidden until shown");
  // With the default gameplay_timer_ad of 60 the interval is 61 s.
  r.add<GameplayTimerAd>("GameplayTimerAd", "the package's timed ad break: every gameplay_timer_ad + 1 s, a countdown, then the frozen ad-break panel");
  r.add<RateUsPopup>("RateUsPopup", "the package's timed rating prompt: 65 s, then every Rate_us_popup s, until four stars or more");
  r.add<NativeAndroidRateDialogListener>("NativeAndroidRateDialogListener",
                                         "the package's rating dialog: stars, rate in the store or later; freezes the game while up");
  r.add<Quarn_NotificationPermission>("Quarn_NotificationPermission",
                                      "asks Android 13+ for the notification permission at the first start and every fifth");
  r.add<InternetCheck>("InternetCheck", "watches the network; offline, the native alert until a network is there");
  r.add<LoadSceneManager>("LoadSceneManager", "loads a scene in single mode after a delay of game time");
}

}  // namespace ads
