// AdController: the one component that drives the ad-mediation SDK, with its five formats:
// banner, MREC ("native" in the type names), interstitial, rewarded and app-open. The game's
// ad facades and the timed ad breaks call it with a kind and a placement; its switches,
// readiness tests and time caps decide. Started by the analytics manager (StartAdController)
// once the analytics suite has started.
//
// Contents: the kinds passed in; scene settings; run-time state; the published hooks (static
// events); set-up and the small services (sound hook, "no ad" alert, remote values, start-up
// banner); banner and MREC; interstitial, rewarded and app-open.
//
// Times are wall-clock seconds since the epoch from the WallClock of AdControllerSettings;
// retries and the load guards are delayed calls in game time.
//
// A lost SDK callback never leaves a format stuck: an "initialised" report that has not come
// after kInitRetrySeconds is asked for again; a full-screen ad that has not reported its
// end after kFullscreenWatchdogSeconds on screen (real seconds with the app in front) counts
// as closed, with its earned reward granted once; a load that never answers is given up
// after kLoadGuardSeconds of game time, for every full-screen format. SDK callbacks are
// handed to the main thread (MainThreadQueue) before the controller acts on them. Every
// request, SDK call and callback is written to the world's ads::AdRecorder.
#pragma once
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "sdk/mediation/MediationSdk.h"

// The in-app review flow as the rating prompts start it (InappReviewManager, a facade above
// the controller, implements it).
class IRateMenu {
 public:
  virtual ~IRateMenu() = default;
  virtual void showRateMenu() = 0;
};

namespace ads {
class AdRecorder;
class SdkCalls;
}  // namespace ads

// What a controller takes from outside the scene. Install it on the world before the
// controller's object is created (AdController::configure); without it the controller's wall
// clock moves with the world's frames from the host's time at creation, and the host's
// device identifier is used.
struct AdControllerSettings {
  const eng::WallClock* wallClock = nullptr;  // time caps; null: an ads::WorldWallClock
  std::string deviceIdentifier;               // logged at creation; empty: ads::deviceUniqueIdentifier()
  // Where that WorldWallClock takes its starting epoch from; null: ads::SystemWallClock. Read
  // once, when the controller is created.
  const eng::WallClock* hostClock = nullptr;
};

class AdController : public eng::Component {
 public:
  // --- Kinds --------------------------------------------------------------------------------
  // Full-screen kinds. LoadAd and ShowAd take STATIC and INTERSTITIAL (an interstitial),
  // REWARDED and REWARDED_INTERSTITIAL (a rewarded ad); the rest are analytics labels.
  enum class AdType {
    STATIC = 0,
    INTERSTITIAL = 1,
    REWARDED = 2,
    REWARDED_INTERSTITIAL = 3,
    NO_AD = 4,
    OPEN_AD = 5,
    OPEN_AD_MAX = 6,
    INTERSTITIAL_LIMITED = 7,
  };
  // View kinds: BANNER and ADAPTIVE are the one banner view, NATIVE the MREC; IDLE_NATIVE
  // is accepted and ignored.
  enum class BannerAdTypes { BANNER = 0, ADAPTIVE = 1, NATIVE = 2, IDLE_NATIVE = 3 };
  enum class AdStatus { Test = 0, Live = 1 };
  enum class CustomMrecPos { Top = 0, Bottom = 1 };
  using RemoteValues = std::map<std::string, std::string>;  // remote key -> value as text
  using Action = std::function<void()>;

  static constexpr const char* kTestMark = "(** Test ADs **)";
  // Real seconds on screen (counted while the app is in front) after which a full-screen ad
  // that never reported its close or display failure counts as closed. Longer than any ad
  // the networks serve (30 s and an end card), short enough that a lost close costs the
  // player one minute of offers at most.
  static constexpr double kFullscreenWatchdogSeconds = 60;
  // Real seconds (counted while the app is in front) after StartAdController, or after the
  // last ask, with no "initialised" report from the SDK before the controller asks the SDK to
  // initialise again. The SDK reports within a second or two; a report lost on the way would
  // otherwise leave every format unloaded for the rest of the run. Each further ask waits
  // twice as long, up to kInitRetryMaxSeconds, so an SDK that never starts is not pestered.
  static constexpr double kInitRetrySeconds = 10;
  static constexpr double kInitRetryMaxSeconds = 160;
  // Game seconds after which an unanswered full-screen load frees its loading flag.
  static constexpr float kLoadGuardSeconds = 60;
  // A time never written: capping tests against it always pass.
  static constexpr double kNever = std::numeric_limits<double>::lowest();

  // --- Scene settings -----------------------------------------------------------------------
  AdStatus adStatus = AdStatus::Test;  // Test: mediation debugger after start-up, name marked
  bool useBannerAd = true;             // off: no banner, and MREC requests are refused too
  bool isSmartBanner = false;          // banner width: the screen width in pixels, else 320
  bool isAdaptiveBanner = false;
  bool showBannerOnIntialization = false;  // the start-up banner ("BannerOnStart"), once
  bool shouldHaveBannerBg = false;     // opaque black banner background, else transparent
  sdk::mediation::ViewAnchor bannerPosition = sdk::mediation::ViewAnchor::TopLeft;
  bool customMrecPosition = false;     // place the MREC by coordinates (CreateMrecAtCustomPos)
  sdk::mediation::ViewAnchor NativeBannerPos = sdk::mediation::ViewAnchor::TopLeft;
  CustomMrecPos MrecPosition = CustomMrecPos::Top;  // edge for the custom MREC position
  bool useBannerHeightForMrecOffset = false;  // custom MREC offset 1.3 x banner height
  float mrecOffset = 70;               // density-independent units: fixed custom MREC offset
  bool shouldResetIntersititialTimeOnReward = false;  // a granted reward restarts the interstitial timers
  bool dontDestroyOnLoad = true;
  eng::Ref<eng::GameObject> adLoadingPanel;  // shown for 2 s of real time before an interstitial
  std::vector<std::string> adaptersUsed;     // names of mediation adapters; informational
  eng::Ref<IRateMenu> iapInstance;          // on this object, from StartAdController on

  // --- Run-time state -----------------------------------------------------------------------
  bool isSdkInitialized = false;
  bool showMaxOpenAdOnSplashSecondTime = false;  // one app-open ad may show on the start-up scene
  int bannerRetryAttempt = 0;
  int mRecRetryAttempt = 0;
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
  int appOpenRetryAttempt = 0;  // never reset by a load
  int staticAdCount = 0;
  // Epoch seconds: start of each format's waiting period.
  double currentTime_banner = kNever;
  double currentTime_Interstitial = kNever;
  double currentTime_Rewarded = kNever;
  double currentTime_AppOpenAd = kNever;
  // Epoch seconds: the capping windows run from these.
  double interstitialCappingTime = kNever;
  double appOpenCappingTime = kNever;
  bool isBannerAdShowing = false;
  bool isMRECBannerAdShowing = false;
  bool isBannerAdisbeingLoaded = false;
  bool isMRECBannerAdisbeingLoaded = false;
  bool isInterstitialAdisbeingLoaded = false;
  bool isRewardedAdisbeingLoaded = false;
  bool isAppOpenAdisbeingLoaded = false;
  bool isIntersitialOpened = false;
  bool alert = false;  // the "no ad" alert is up

  // --- Published hooks ------------------------------------------------------------------------
  static inline eng::Ref<AdController> instance;
  // The reward of the rewarded ad now on screen; kept until the next ShowRewardedAd.
  static inline Action gaveRewardAction;
  static inline eng::Event<> bannerLoadingFailedMethod;
  static inline eng::Event<> bannerLoadingSuccessfulMethod;
  static inline eng::Event<> nativeBannerLoadingFailedMethod;
  static inline eng::Event<> nativeBannerShowMethod;
  static inline eng::Event<> maxSdkInitializationAddition;  // end of the SDK start-up sequence
  static inline eng::Event<> reviewDialogMethod;            // PromptRateMenu
  static inline eng::Event<> noRewardedVideoMethod;         // NoAdAvailable
  static inline eng::Event<> cancelRewardedAdMethod;        // a rewarded ad closed unearned
  static inline eng::Event<> rewardedAdLoadMethod;
  static inline eng::Event<> rewardedAdLoadFailedMethod;
  static inline eng::Event<> rewardedAdShowingMethod;
  static inline eng::Event<> rewardedAdShowingFailedMethod;
  static inline eng::Event<const RemoteValues&> onFirebaseRemoteConfigSuccess;
  static inline eng::Event<bool> updateGameSoundMethod;  // false as a full-screen ad opens, true after

  // --- The durable reward ---------------------------------------------------------------------
  // A reward the SDK reported is written to the key/value store ("PendingReward": the
  // placement) until it is granted, so it survives the app going to the background or being
  // killed before the ad's close. Granted exactly once: at the close (DecideForReward), or on
  // the next resume while the ad is still up (its reward action then runs at once and the
  // close grants nothing more), or, after a kill, at the next start through the world's
  // reward restorer (setRewardRestorer), since the reward action died with the process.
  static inline const std::string kPendingRewardKey = "PendingReward";
  // Grants a reward earned before a kill, by placement; true: granted (the stored reward is
  // cleared first), false: not now (it stays stored and is offered again at the next start or
  // resume). Kept on the world, for its controllers; none: rewards stay stored until one is set.
  using RewardRestorer = std::function<bool(const std::string& placement)>;
  static void setRewardRestorer(eng::World& world, RewardRestorer restorer);
  // The placement of a reward earned and not granted yet; empty: none.
  static std::string pendingReward();
  // Offers a reward stored by an earlier run to the reward restorer (done at start and on resume).
  void restorePendingReward();

  // The controller; logs an error first when there is none.
  static AdController* Instance();
  // Installs the outside settings for controllers created on `world` from now on.
  static void configure(eng::World& world, AdControllerSettings settings);
  // A new run's statics: no instance, no reward action, no listeners on the hooks.
  static void resetStaticState();

  // --- Set-up and services ------------------------------------------------------------------
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  // Runs the full-screen watchdogs and asks again for an initialisation never reported.
  void Update() override;
  // Re-applies the Test mark to the object's name after adStatus changed.
  void OnValidate();
  void StartAdController();
  void UpdateGameSound(bool status);
  void UpdateGame_Sounds_Banners(bool status) { UpdateGameSound(status); }
  // "Try Later" / "Ad is Not Available right now."; information only.
  void ShowNativeAlert();
  void PromptRateMenu(bool ratePopUp);
  void OnFirebaseCompleteFetching(const RemoteValues& values);
  // The start-up banner, at most once per controller.
  void ShowBannerOnIntialization();
  void LoadAdapters() {}
  // Hooks of the events that are never raised; they do nothing.
  void BannerAdLoadingSuccessful() {}
  void BannerLoadingFailed() {}
  void NativeBannerLoadingFailed() {}
  void NativeBannerLoadSuccessful() {}
  void RewardedAdLoaded() {}
  void RewardedAdLoadFailed() {}
  void RewardedAdShowing() {}
  void RewardedAdShowingFailed() {}

  // --- Banner and MREC ----------------------------------------------------------------------
  void ShowBannerAd(BannerAdTypes type, const std::string& placement);
  void HideBannerAd(BannerAdTypes type);
  // The views are only hidden, never destroyed: a later show brings the same view back.
  void DestroyBannerAd(BannerAdTypes type) { HideBannerAd(type); }
  bool IsBannerAdReadyToLoad() const;
  bool IsBannerAdAvailable() const;
  bool IsMRecBannerAdReadToLoad() const;
  bool IsMRecBannerAdAvailable() const;
  void LoadBanner();
  void CreateMrecAtCustomPos();
  void ResetBannerTime() { currentTime_banner = now(); }

  // --- Interstitial, rewarded, app-open -----------------------------------------------------
  void LoadAd(AdType type);
  // A rewarded kind runs rewardAction only when the user closes an ad that earned its reward.
  void ShowAd(AdType type, const std::string& adPlacement, Action rewardAction = {});
  bool IsInterstitialAdAvailable() const;
  bool IsInterstitialReadyToLoad() const;
  bool IsInterTimeComplete() const;
  void ResetInterstitialTime() { currentTime_Interstitial = now(); }
  void LoadInterstitial();
  void resetInterstitialAdisbeingLoaded() { isInterstitialAdisbeingLoaded = false; }
  void ShowInterstitial(const std::string& placement);
  void ShowRewardedAd(Action rewardAction, const std::string& adPlacement);
  bool IsRewardedAdAvailable() const;
  bool IsRewardedAdReadyToLoad() const;
  void ResetRewardedTime() { currentTime_Rewarded = now(); }
  void LoadRewardedAd();
  void resetRewardedAdisbeingLoaded() { isRewardedAdisbeingLoaded = false; }
  void DecideForReward();
  void NoAdAvailable();
  void ShowAppLovinAppOpen(const std::string& placement);
  bool IsAppOpenAdAvailable() const;
  bool IsAppOpenAdReadyToLoad() const;
  void ResetAppOpenTime() { currentTime_AppOpenAd = now(); }
  void reloadAppOpen();
  void resetAppOpenAdisbeingLoaded() { isAppOpenAdisbeingLoaded = false; }
  void OnAppOpenDismissedEvent(const std::string& unitId, const sdk::mediation::AdInfo& info);

  // --- Queries --------------------------------------------------------------------------------
  // Wall-clock now, epoch seconds.
  double now() const;
  // The device's unique identifier as logged at creation.
  const std::string& deviceIdentifier() const { return deviceId_; }
  // A rewarded ad was shown and has not closed or failed yet.
  bool isRewardedAdOnScreen() const { return rewardedOnScreen_; }
  // Real seconds (app in front) the rewarded / interstitial ad now on screen has been up.
  double rewardedOnScreenFor() const { return rewardedUp_; }
  double interstitialOnScreenFor() const { return interstitialUp_; }
  // The 2-second panel before an interstitial is up.
  bool isInterstitialPanelRunning() const { return panelRunning_; }
  // Seconds before the n-th consecutive retry: 2^min(6, n).
  static float retryDelay(int attempt);
  // The value's name as written above: "INTERSTITIAL", "NATIVE".
  static const char* kindName(AdType type);
  static const char* kindName(BannerAdTypes type);

  static void Bind(eng::TypeBuilder<AdController>& t);

  AdController();
  ~AdController() override;

 private:
  struct PanelGuard;
  using AdInfo = sdk::mediation::AdInfo;
  using ErrorInfo = sdk::mediation::ErrorInfo;

  ads::SdkCalls& sdk() const { return *sdk_; }
  ads::AdRecorder& recorder() const;
  // Hands an SDK callback to the main thread, recording it as it arrives there.
  template <class Fn>
  auto onMain(std::string what, Fn fn);
  void subscribe(sdk::mediation::AdFormat format, sdk::mediation::AdCallbacks callbacks);
  void onSdkInitialized();
  void warnUnknownPlacement(const std::string& placement, sdk::mediation::AdFormat format) const;
  void reportAnalytics(AdType type) const;
  void reportAnalytics(BannerAdTypes type) const;
  void forwardRevenue(const char* label, const AdInfo& info) const;

  void InitializeBannerAds();
  void InitializeMRecAds();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeAppOpenAds();
  void ShowBanner(const std::string& placement);
  void HideBanner();
  void ShowMRec(const std::string& placement);
  void HideMRec();
  eng::Routine InterstitialAfterPanel(std::string placement);

  void onBannerLoaded(const AdInfo& info);
  void onBannerLoadFailed(const ErrorInfo& error);
  void onMRecLoaded(const AdInfo& info);
  void onMRecLoadFailed(const ErrorInfo& error);
  void onInterstitialLoaded();
  void onInterstitialLoadFailed(const ErrorInfo& error);
  void onInterstitialDisplayFailed(const ErrorInfo& error);
  void onInterstitialHidden();
  void onRewardedLoaded();
  void onRewardedLoadFailed(const ErrorInfo& error);
  void onRewardedDisplayFailed(const ErrorInfo& error);
  void onRewardedDisplayed();
  void onRewardedReward();
  void onRewardedHidden();
  // The close of the rewarded ad on screen, reported by the SDK or, with `lost`, assumed by
  // the watchdog.
  void endRewarded(bool lost);
  void grantOnResume();
  void endInterstitial(bool lost);
  void onAppOpenLoaded();
  void onAppOpenLoadFailed(const ErrorInfo& error);
  void onAppOpenDisplayFailed(const ErrorInfo& error);

  const eng::WallClock* clock_ = nullptr;
  std::string deviceId_;
  std::unique_ptr<eng::WallClock> ownClock_;  // the WorldWallClock when none was configured
  std::unique_ptr<ads::SdkCalls> sdk_;
  std::vector<int> subscriptions_;
  bool initializedOnce_ = false;
  bool initAsked_ = false;   // StartAdController has asked the SDK to initialise
  double initWaited_ = 0;    // real seconds since the last ask, app in front
  double initRetryAfter_ = kInitRetrySeconds;
  bool rewardedOnScreen_ = false;
  bool rewardGrantedEarly_ = false;  // the ad on screen has had its reward on a resume
  std::string rewardedPlacement_;    // placement of the rewarded ad on screen
  bool panelRunning_ = false;
  double rewardedUp_ = 0;      // real seconds on screen, app in front
  double interstitialUp_ = 0;
};

// The names scene data and the dump use (the numbers are read too).
template <>
struct eng::EnumNames<::AdController::AdStatus> {
  static constexpr EnumName<::AdController::AdStatus> values[] = {
      {::AdController::AdStatus::Test, "Test"},
      {::AdController::AdStatus::Live, "Live"}};
};

template <>
struct eng::EnumNames<::AdController::CustomMrecPos> {
  static constexpr EnumName<::AdController::CustomMrecPos> values[] = {
      {::AdController::CustomMrecPos::Top, "Top"},
      {::AdController::CustomMrecPos::Bottom, "Bottom"}};
};

template <>
struct eng::EnumNames<sdk::mediation::ViewAnchor> {
  static constexpr EnumName<sdk::mediation::ViewAnchor> values[] = {
      {sdk::mediation::ViewAnchor::TopLeft, "TopLeft"},
      {sdk::mediation::ViewAnchor::TopCenter, "TopCenter"},
      {sdk::mediation::ViewAnchor::TopRight, "TopRight"},
      {sdk::mediation::ViewAnchor::Centered, "Centered"},
      {sdk::mediation::ViewAnchor::CenterLeft, "CenterLeft"},
      {sdk::mediation::ViewAnchor::CenterRight, "CenterRight"},
      {sdk::mediation::ViewAnchor::BottomLeft, "BottomLeft"},
      {sdk::mediation::ViewAnchor::BottomCenter, "BottomCenter"},
      {sdk::mediation::ViewAnchor::BottomRight, "BottomRight"}};
};
