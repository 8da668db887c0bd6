// AdConstants: the switches and flags every part of the ads package reads: the per-format ad
// switches (written by the device settings), the one-shot flags passed between the full-screen
// ad flows and the resume handling, the stored flags in the key/value store ("ADS_KEY",
// "RATE_KEY", "CP_Menu", "GameSession"), and small utilities (coloured log text, internet
// reachability, the installed-package query). All static, main thread only.
#pragma once
#include <string>

class AdConstants {
 public:
  enum class States {
    OnGameOver = 0,
    OnPlaying = 1,
    OnBecomeActive = 2,
    OnPause = 3,
    OnMainMenu = 4,
    OnMoreGames = 5,
    OnHalfSummaryMenu = 6,
    Default = 7,
    OnRewarded = 8,
    OnRewardedInterstitial = 9,
  };
  enum class RewardedAdsShowState { None = 0, Rewarded = 1, RewardedInterstitial = 2 };

  // Stored keys (ints).
  static constexpr const char* kAdsKey = "ADS_KEY";          // 1: ads on (default 1)
  static constexpr const char* kRateKey = "RATE_KEY";        // 1: the rate menu may be offered (default 1)
  static constexpr const char* kCrossPromoKey = "CP_Menu";   // 1: the cross-promotion menu may show (default 1)
  static constexpr const char* kGameSessionKey = "GameSession";  // sessions counted so far (default 0)

  static inline States currentState = States::OnGameOver;
  // Package id of another application of the publisher; set by the game's configuration.
  static inline std::string packageName;
  static inline bool shouldShowRateMenu = false;
  static inline bool isfirstTime = false;
  static inline bool isAdmobSDKInitilized = false;
  static inline bool isLowEndDevice = false;
  static inline bool limitAds = false;
  // Per-format switches (device settings).
  static inline bool showBannerAd = true;
  static inline bool showAdaptiveBannerAd = true;
  static inline bool showNativeBannerAd = true;
  static inline bool showStaticAd = true;
  static inline bool showInterstitialAd = true;
  static inline bool showRewardedAd = true;
  static inline bool showRewardedInterstitialAd = true;
  static inline bool showApplovinAppOpen = true;
  static inline bool showAdmobAppOpen = true;
  static inline int adDelay = 1;         // seconds: minimum age of the interstitial and app-open waiting periods
  static inline int AdDelayReward = 2;   // seconds: minimum age of the rewarded waiting period
  // Shared run-time flags.
  static inline bool sawRewarded = false;     // the rewarded ad on screen has earned its reward
  static inline bool resumeFromAds = false;   // a full-screen ad is open
  static inline bool IsAdWasShowing = false;  // one-shot: the next resume shows no app-open ad
  static inline bool isUiOverNgui = false;
  static inline bool showAppOpenAfterAd = false;
  static inline int firstAppOpenSession = 2;  // sessions between start-up app-open ads

  // "ADS_KEY" equals 1.
  static bool shouldDisplayAds();
  // Stores 0 under "ADS_KEY"; hides the controller's banner and the direct banner when they exist.
  static void disableAds();
  static void EnableAds();
  static bool shouldDisplayRateMenu();
  static void userHasRatedApp();
  static bool shouldDisplayCPMenu();
  static int getGameSession();
  // One more game session in "GameSession" (each ad controller creation).
  static void CountGameSession();
  // The session count is a whole multiple of firstAppOpenSession (always false for an
  // interval of 0 or below).
  static bool CanShowFirstAppOpen();

  // Reachable through carrier data or a local network, as the current world's
  // NetworkReachability says; false when there is no world or no such service.
  static bool isInternetReachable();
  static bool GetInternetStatus() { return isInternetReachable(); }
  // An installed application with exactly this package id (letter case counts). Walks the
  // whole list on every call; do not ask every frame.
  static bool checkPackageAppIsPresent(const std::string& package);
  static bool IsCurrentPackageAvailable(const std::string& package) { return checkPackageAppIsPresent(package); }

  // "<color=C>[<b>]text[</b>]</color>".
  static std::string Colorize(const std::string& text, const std::string& color, bool bold);
  // A full collection now: the current world's caches that nothing uses are dropped and the
  // freed heap goes back to the system (GarbageMemoryManager::collect). Native memory has no
  // collector to switch back on.
  static void EnableGC();

  // Back to the initial values above (the stored keys are left alone): a new run's state.
  static void resetToDefaults();
};
