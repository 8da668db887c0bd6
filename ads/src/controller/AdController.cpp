/*
 * Holds the ad controller's life cycle, start-up and small services. Awake picks the clock, builds
 * the SDK wrapper and claims the single instance; StartAdController later asks the mediation SDK
 * to initialise, and onSdkInitialized then sets up each ad format once. Update repeats an
 * unanswered initialisation and ends full-screen ads that stay open too long. Most steps are noted
 * in the shared recorder, and analytics and the start-up banner are reached through links that may
 * be empty.
 */
#include "ads/controller/AdController.h"

#include <algorithm>

#include "ads/constants/AdConstants.h"
#include "ads/controller/AdLinks.h"
#include "ads/core/AdPlacements.h"
#include "ads/core/DeviceIdentifier.h"
#include "ads/core/WallClocks.h"
#include "controller/AdControllerInternal.h"
#include "engine/platform/AlertDialog.h"
#include "engine/platform/ScreenAwake.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/locale/Localisation.h"

using sdk::mediation::AdFormat;

namespace {

// The outside settings, kept on the world for the controllers created on it.
class AdControllerSettingsService final : public eng::WorldService {
 public:
  // Takes the settings by value and moves them in, so the service owns its copy.
  explicit AdControllerSettingsService(AdControllerSettings s) : settings(std::move(s)) {}
  AdControllerSettings settings;
};

constexpr const char* kAppOpenSplashKey = "AppOpenSplash";

}  // namespace

AdController::AdController() = default;
AdController::~AdController() = default;

// Logs an error and still returns null when no controller is alive, so the result has to be tested
// before use.
AdController* AdController::Instance() {
  if (!instance) eng::Log::error("AdController instance is null. Make sure the instance is initialized before accessing it.");
  return instance.get();
}

// Replaces the settings on a world that has them already, or adds the service on first use. Awake
// reads the clock and the device identifier from here once, so this has to be called before the
// controller is created to affect them.
void AdController::configure(eng::World& world, AdControllerSettings settings) {
  if (auto* s = world.service<AdControllerSettingsService>()) {
    s->settings = std::move(settings);
    return;
  }
  world.addService(std::make_unique<AdControllerSettingsService>(std::move(settings)));
}

// The restorer lives on the world, not on the controller, so it can be set before a controller
// exists. A second call replaces the first restorer.
void AdController::setRewardRestorer(eng::World& world, RewardRestorer restorer) {
  auto* s = world.service<ads::detail::RewardRestorerService>();
  if (!s) s = &world.addService(std::make_unique<ads::detail::RewardRestorerService>());
  s->restorer = std::move(restorer);
}

// These members are static and outlive a world. Listeners left from an earlier world would
// otherwise be called by the next controller, possibly on objects that are gone.
void AdController::resetStaticState() {
  instance.reset();
  gaveRewardAction = nullptr;
  for (eng::Event<>* e : {&bannerLoadingFailedMethod, &bannerLoadingSuccessfulMethod, &nativeBannerLoadingFailedMethod,
                          &nativeBannerShowMethod, &maxSdkInitializationAddition, &reviewDialogMethod,
                          &noRewardedVideoMethod, &cancelRewardedAdMethod, &rewardedAdLoadMethod,
                          &rewardedAdLoadFailedMethod, &rewardedAdShowingMethod, &rewardedAdShowingFailedMethod})
    e->removeAllListeners();
  onFirebaseRemoteConfigSuccess.removeAllListeners();
  updateGameSoundMethod.removeAllListeners();
}

double AdController::now() const { return clock_->epochSeconds(); }

// Doubles with each failed attempt and stops at 64: attempt 0 gives 1, attempt 3 gives 8, attempt
// 6 and above give 64. The clamp also keeps the shift within its defined range, so a negative
// attempt gives 1.
float AdController::retryDelay(int attempt) {
  return static_cast<float>(1 << std::clamp(attempt, 0, 6));
}

// The switch has no default, which lets a compiler warn about a kind added to the enum but not
// here. The last return covers a number outside the enum.
const char* AdController::kindName(AdType type) {
  switch (type) {
    case AdType::STATIC: return "STATIC";
    case AdType::INTERSTITIAL: return "INTERSTITIAL";
    case AdType::REWARDED: return "REWARDED";
    case AdType::REWARDED_INTERSTITIAL: return "REWARDED_INTERSTITIAL";
    case AdType::NO_AD: return "NO_AD";
    case AdType::OPEN_AD: return "OPEN_AD";
    case AdType::OPEN_AD_MAX: return "OPEN_AD_MAX";
    case AdType::INTERSTITIAL_LIMITED: return "INTERSTITIAL_LIMITED";
  }
  return "?";
}

const char* AdController::kindName(BannerAdTypes type) {
  switch (type) {
    case BannerAdTypes::BANNER: return "BANNER";
    case BannerAdTypes::ADAPTIVE: return "ADAPTIVE";
    case BannerAdTypes::NATIVE: return "NATIVE";
    case BannerAdTypes::IDLE_NATIVE: return "IDLE_NATIVE";
  }
  return "?";
}

ads::AdRecorder& AdController::recorder() const { return ads::AdRecorder::of(world()); }

// --- Creation and destruction -----------------------------------------------------------------

void AdController::Awake() {
  auto* outside = world().service<AdControllerSettingsService>();
  // An outside clock is used as it is. Otherwise a clock is built on the world's time, started
  // from the configured host clock or, failing that, the system one.
  if (outside && outside->settings.wallClock) {
    clock_ = outside->settings.wallClock;
  } else {
    const eng::WallClock& host = outside && outside->settings.hostClock ? *outside->settings.hostClock
                                                                        : ads::SystemWallClock::instance();
    // The base is the host time less the time the world has already run, so base plus running time
    // equals the host time now. At host time 1000 with 5 seconds run, the base is 995.
    ownClock_ = std::make_unique<ads::WorldWallClock>(world(), host.epochSeconds() - world().time().realtimeSinceStartup);
    clock_ = ownClock_.get();
  }
  // A configured identifier wins unless it is empty, in which case the device's own is used.
  const std::string id = outside && !outside->settings.deviceIdentifier.empty() ? outside->settings.deviceIdentifier
                                                                                 : ads::deviceUniqueIdentifier();
  deviceId_ = id;
  eng::Log::info("ID: " + id);
  // Set after the identifier is logged, as the higher level would hide that line.
  // StartAdController later reads this filter to decide whether the SDK's own logs are disabled.
  eng::Log::setFilter(eng::LogLevel::Warning);

  AdsIds::ensureLoaded();
  // The SDK before the queue, so callbacks it delivers in a frame are drained in that frame.
  auto& mediation = sdk::mediation::MediationSdk::of(world());
  ads::MainThreadQueue::of(world());
  // Built before the duplicate check because the consent calls further down use it, and those run
  // for a duplicate too.
  sdk_ = std::make_unique<ads::SdkCalls>(mediation, recorder());

  // The first live controller stays. A later one asks for its game object to be destroyed but
  // finishes Awake, as the destroy call does not end this method.
  if (AdController* live = instance.get(); live && live != this) {
    recorder().add(ads::RecordKind::Decision, "duplicate controller destroyed");
    world().destroy(&gameObject());
  } else {
    instance = eng::Ref<AdController>(this);
    if (dontDestroyOnLoad) world().dontDestroyOnLoad(&gameObject());
  }
  // The consent flags are set here so that they are in place before StartAdController initialises
  // the SDK.
  sdk().setHasUserConsent(true);
  sdk().setDoNotSell(false);
  AdConstants::CountGameSession();
  OnValidate();
  // Restricted to the live instance, so a duplicate on its way out does not hand out the pending
  // reward.
  if (instance.get() == this) restorePendingReward();
}

void AdController::OnDestroy() {
  // Every subscription goes, so no SDK callback is left pointing at a dead controller.
  for (int id : subscriptions_) sdk().unsubscribe(id);
  subscriptions_.clear();
}

// Makes the object's name show the Test status. Live removes every mark and Test adds one only if
// none is there, so calling this repeatedly does not pile marks up.
void AdController::OnValidate() {
  std::string n = gameObject().name();
  const std::string mark = kTestMark;
  if (adStatus == AdStatus::Live) {
    // Each search starts again from the beginning, so a mark formed by joining the text around an
    // erased one is removed as well.
    for (auto at = n.find(mark); at != std::string::npos; at = n.find(mark)) n.erase(at, mark.size());
  } else if (n.find(mark) == std::string::npos) {
    n += mark;
  }
  gameObject().setName(n);
}

void AdController::OnApplicationPause(bool paused) {
  // Only the return to the foreground matters here. The reward steps run before the app-open ad is
  // asked for, so a reward that is due does not wait behind another full-screen ad.
  if (paused) return;
  grantOnResume();
  restorePendingReward();
  eng::Log::info("=============> Calling App Open Ads <===============");
  ShowAppLovinAppOpen("AppOpenOnResume");
}

void AdController::Update() {
  // Real seconds with the app in front: a device stops the frames in the background, and the
  // first frame back is clamped, so time away does not count.
  if (world().applicationPaused()) return;
  // Unscaled time, so the watchdogs keep counting when the game sets its time scale to 0 behind an
  // ad.
  const double dt = world().time().unscaledDeltaTime;
  // The time is added inside the condition, after the flag test, so it grows only while the ad
  // counts as open. If no closing report comes within the limit, the ad is ended here, and the
  // game is not left waiting for it.
  if (rewardedOnScreen_ && (rewardedUp_ += dt) >= kFullscreenWatchdogSeconds) endRewarded(true);
  if (isIntersitialOpened && (interstitialUp_ += dt) >= kFullscreenWatchdogSeconds) endInterstitial(true);
  // Counts only between the request and the first report. Each wait is twice the one before, up to
  // kInitRetryMaxSeconds, so a silent SDK is asked less and less often.
  if (initAsked_ && !initializedOnce_ && (initWaited_ += dt) >= initRetryAfter_) {
    initWaited_ = 0;
    initRetryAfter_ = std::min(2 * initRetryAfter_, kInitRetryMaxSeconds);
    eng::Log::warning("-------- MAX SDK initialization not reported: initializing again --------");
    recorder().add(ads::RecordKind::Decision, "sdk initialized not reported: initialising again");
    sdk().initializeSdk();
  }
}

// --- Start-up -----------------------------------------------------------------------------------

void AdController::StartAdController() {
  recorder().add(ads::RecordKind::Request, "StartAdController");
  // With the Warning filter set in Awake this passes "true". It comes before initializeSdk so that
  // the SDK starts with the parameter in place.
  sdk().setExtraParameter("disable_all_logs", eng::Log::filter() <= eng::LogLevel::Info ? "false" : "true");
  eng::Prefs::SetInt(kAppOpenSplashKey, 1);
  // Puts the app-open set-up ahead of the interstitial and rewarded ones in onSdkInitialized.
  showMaxOpenAdOnSplashSecondTime = true;
  if (auto* awake = world().service<eng::ScreenAwake>()) awake->keepAwake(true);
  recorder().add(ads::RecordKind::State, "screen never sleeps");
  // The review manager and the device settings are both optional: without the link or the
  // component that step is skipped and the start-up goes on.
  if (AdLinks::reviewManager) iapInstance = AdLinks::reviewManager(gameObject());
  if (auto* device = gameObject().getComponent<IDeviceAdSettings>()) device->ApplyDeviceSettings();
  // Registered before initializeSdk, or a quick report could arrive with nobody to receive it.
  sdk().setSdkInitializedCallback(
      onMain("sdk initialized", [](AdController& c, const sdk::mediation::SdkConfiguration&) { c.onSdkInitialized(); }));
  sdk().initializeSdk();
  // Arms the retry in Update. The waiting time and the interval are reset together, so a repeated
  // start begins again with the shortest wait.
  initAsked_ = true;
  initWaited_ = 0;
  initRetryAfter_ = kInitRetrySeconds;
}

void AdController::onSdkInitialized() {
  if (initializedOnce_) {
    // A second report would register every format's callbacks again.
    recorder().add(ads::RecordKind::Decision, "sdk initialized again: ignored");
    return;
  }
  // Set before the formats are initialised, so a further report is turned away from this point on.
  // It also stops the retry in Update.
  initializedOnce_ = true;
  isSdkInitialized = true;
  eng::Log::info("MAX SDK Initialized");
  InitializeBannerAds();
  InitializeMRecAds();
  // The flag decides only the position of the app-open set-up: before the interstitials when set,
  // after the rewarded ads when not.
  if (showMaxOpenAdOnSplashSecondTime) InitializeAppOpenAds();
  InitializeInterstitialAds();
  InitializeRewardedAds();
  if (!showMaxOpenAdOnSplashSecondTime) InitializeAppOpenAds();
  // Raised once the formats are set up, so its listeners can already use them.
  maxSdkInitializationAddition.invoke();
  if (adStatus == AdStatus::Test) sdk().showMediationDebugger();
  sdk().setExtraParameter("pisw", "true");
}

void AdController::subscribe(AdFormat format, sdk::mediation::AdCallbacks callbacks) {
  // The id is kept so that OnDestroy can end the subscription; one made past this method would
  // outlive the controller.
  subscriptions_.push_back(sdk().subscribe(format, std::move(callbacks)));
}

// --- Small services -----------------------------------------------------------------------------

void AdController::UpdateGameSound(bool status) {
  eng::Log::info(std::string("-------- Game Sound => ") + (status ? "ON" : "OFF") + " --------");
  recorder().add(ads::RecordKind::State, status ? "sound on" : "sound off");
  updateGameSoundMethod.invoke(status);
}

void AdController::ShowNativeAlert() {
  if (alert) return;  // one "no ad" alert at a time
  auto* dialog = world().service<eng::AlertDialog>();
  // On a world without a dialog service the alert goes to the log version, which is then kept for
  // later alerts.
  if (!dialog) dialog = &world().addService<eng::AlertDialog>(std::make_unique<eng::LogAlertDialog>());
  // Set before show(), so a dialog that answers at once clears the flag afterwards. The other
  // order would leave it set and block later alerts.
  alert = true;
  recorder().add(ads::RecordKind::State, "alert Try Later");
  eng::Ref<AdController> self(this);
  dialog->show(eng::locale::tr("Try Later"), eng::locale::tr("Ad is Not Available right now."), {eng::locale::tr("OK")}, [self](int) {
    if (AdController* c = self.get()) c->alert = false;
  });
}

void AdController::PromptRateMenu(bool) {
  // Nothing happens once the user has rated. Otherwise the native banner is hidden first, so that
  // it does not cover the review dialog.
  if (!AdConstants::shouldDisplayRateMenu()) return;
  HideBannerAd(BannerAdTypes::NATIVE);
  reviewDialogMethod.invoke();
}

void AdController::OnFirebaseCompleteFetching(const RemoteValues& values) { onFirebaseRemoteConfigSuccess.invoke(values); }

void AdController::ShowBannerOnIntialization() {
  recorder().add(ads::RecordKind::Request, "ShowBannerOnIntialization");
  // One start-up banner per controller setting: the flag is cleared after the first request, even
  // if no startupBanner link was there to take it. Later calls, such as a repeated analytics
  // event, then do nothing.
  if (!showBannerOnIntialization) return;
  if (AdLinks::startupBanner) AdLinks::startupBanner("BannerOnStart");
  showBannerOnIntialization = false;
}

// --- Links to the rest of the package ---------------------------------------------------------

void AdController::warnUnknownPlacement(const std::string& placement, AdFormat format) const {
  const auto& catalogue = ads::AdPlacements::shipped();
  // An empty catalogue turns the check off, as every placement would look unknown. The format is
  // part of the match, so a name listed for another format still warns. The ad request itself is
  // not affected.
  if (catalogue.empty() || catalogue.contains(placement, format)) return;
  eng::Log::warning("Unknown ad placement '" + placement + "' (" + sdk::mediation::toString(format) + ")");
}

void AdController::reportAnalytics(AdType type) const {
  // The link is filled by the analytics manager's Awake; while it is empty the ad goes ahead
  // unreported.
  if (IAdAnalytics* a = AdLinks::of(world()).analytics.get()) a->AdAnalysis(type);
}

void AdController::reportAnalytics(BannerAdTypes type) const {
  if (IAdAnalytics* a = AdLinks::of(world()).analytics.get()) a->AdAnalysis(type);
}

void AdController::forwardRevenue(const char* label, const AdInfo& info) const {
  if (IAdAnalytics* a = AdLinks::of(world()).analytics.get()) a->PaidAdAnalytics(label, info);
}

// --- Registry -------------------------------------------------------------------------------------

void AdController::Bind(eng::TypeBuilder<AdController>& t) {
  // The text in each entry is the name the engine registers, so renaming a member in C++ does not
  // rename it here. Fields marked "run time" are state the controller changes itself, while the
  // ones above them are settings.
  t.field("adStatus", &AdController::adStatus, "0 Test (debugger, name mark), 1 Live")
      .field("useBannerAd", &AdController::useBannerAd, "master switch of the banner and the MREC requests")
      .field("isSmartBanner", &AdController::isSmartBanner, "banner as wide as the screen, else 320")
      .field("isAdaptiveBanner", &AdController::isAdaptiveBanner, "the banner is the adaptive kind")
      .field("showBannerOnIntialization", &AdController::showBannerOnIntialization, "start-up banner, once")
      .field("shouldHaveBannerBg", &AdController::shouldHaveBannerBg, "opaque black banner background")
      .field("bannerPosition", &AdController::bannerPosition, "anchor 0..8: top-left .. bottom-right")
      .field("customMrecPosition", &AdController::customMrecPosition, "MREC by coordinates")
      .field("NativeBannerPos", &AdController::NativeBannerPos, "MREC anchor 0..8")
      .field("MrecPosition", &AdController::MrecPosition, "custom MREC edge: 0 Top, 1 Bottom")
      .field("useBannerHeightForMrecOffset", &AdController::useBannerHeightForMrecOffset, "the custom MREC sits 1.3 banner heights from its edge")
      .field("mrecOffset", &AdController::mrecOffset, "density-independent units")
      .field("shouldResetIntersititialTimeOnReward", &AdController::shouldResetIntersititialTimeOnReward, "a granted reward restarts the interstitial timers")
      .field("dontDestroyOnLoad", &AdController::dontDestroyOnLoad, "the object survives scene loads")
      .field("adLoadingPanel", &AdController::adLoadingPanel, "shown for 2 s before an interstitial")
      .field("adaptersUsed", &AdController::adaptersUsed, "names of the mediation adapters; informational")
      .field("iapInstance", &AdController::iapInstance, "the in-app review manager on this object")
      .field("isSdkInitialized", &AdController::isSdkInitialized, "run time")
      .field("showMaxOpenAdOnSplashSecondTime", &AdController::showMaxOpenAdOnSplashSecondTime, "run time")
      .field("bannerRetryAttempt", &AdController::bannerRetryAttempt, "run time")
      .field("mRecRetryAttempt", &AdController::mRecRetryAttempt, "run time")
      .field("interstitialRetryAttempt", &AdController::interstitialRetryAttempt, "run time")
      .field("rewardedRetryAttempt", &AdController::rewardedRetryAttempt, "run time")
      .field("appOpenRetryAttempt", &AdController::appOpenRetryAttempt, "run time")
      .field("currentTime_banner", &AdController::currentTime_banner, "run time, epoch seconds")
      .field("currentTime_Interstitial", &AdController::currentTime_Interstitial, "run time, epoch seconds")
      .field("currentTime_Rewarded", &AdController::currentTime_Rewarded, "run time, epoch seconds")
      .field("currentTime_AppOpenAd", &AdController::currentTime_AppOpenAd, "run time, epoch seconds")
      .field("interstitialCappingTime", &AdController::interstitialCappingTime, "run time, epoch seconds")
      .field("appOpenCappingTime", &AdController::appOpenCappingTime, "run time, epoch seconds")
      .field("isBannerAdShowing", &AdController::isBannerAdShowing, "run time")
      .field("isMRECBannerAdShowing", &AdController::isMRECBannerAdShowing, "run time")
      .field("isBannerAdisbeingLoaded", &AdController::isBannerAdisbeingLoaded, "run time")
      .field("isMRECBannerAdisbeingLoaded", &AdController::isMRECBannerAdisbeingLoaded, "run time")
      .field("isInterstitialAdisbeingLoaded", &AdController::isInterstitialAdisbeingLoaded, "run time")
      .field("isRewardedAdisbeingLoaded", &AdController::isRewardedAdisbeingLoaded, "run time")
      .field("isAppOpenAdisbeingLoaded", &AdController::isAppOpenAdisbeingLoaded, "run time")
      .field("isIntersitialOpened", &AdController::isIntersitialOpened, "run time")
      .method("StartAdController", &AdController::StartAdController)
      .method("OnValidate", &AdController::OnValidate, "re-apply the Test mark")
      .method("ShowBannerOnIntialization", &AdController::ShowBannerOnIntialization)
      .method("LoadAdapters", &AdController::LoadAdapters)
      .method("UpdateGameSound", &AdController::UpdateGameSound)
      .method("PromptRateMenu", &AdController::PromptRateMenu)
      .method("ShowNativeAlert", &AdController::ShowNativeAlert)
      .method("LoadBanner", &AdController::LoadBanner, "retry target")
      .method("CreateMrecAtCustomPos", &AdController::CreateMrecAtCustomPos)
      .method("ResetBannerTime", &AdController::ResetBannerTime)
      .method("LoadInterstitial", &AdController::LoadInterstitial, "retry target")
      .method("resetInterstitialAdisbeingLoaded", &AdController::resetInterstitialAdisbeingLoaded, "the load guard")
      .method("ShowInterstitial", &AdController::ShowInterstitial, "placement")
      .method("ResetInterstitialTime", &AdController::ResetInterstitialTime)
      .method("LoadRewardedAd", &AdController::LoadRewardedAd, "retry target")
      .method("resetRewardedAdisbeingLoaded", &AdController::resetRewardedAdisbeingLoaded, "the 60 s load guard")
      .method("ResetRewardedTime", &AdController::ResetRewardedTime)
      .method("DecideForReward", &AdController::DecideForReward)
      .method("NoAdAvailable", &AdController::NoAdAvailable)
      .method("ShowAppLovinAppOpen", &AdController::ShowAppLovinAppOpen, "placement")
      .method("reloadAppOpen", &AdController::reloadAppOpen, "retry target")
      .method("resetAppOpenAdisbeingLoaded", &AdController::resetAppOpenAdisbeingLoaded, "the load guard")
      .method("ResetAppOpenTime", &AdController::ResetAppOpenTime);
}
