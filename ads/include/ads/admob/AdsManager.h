// AdsManager: the ads package's own static facade, used by the package's timed ad break and
// the start-up banner. The bottom banner takes one of two paths, chosen anew on every call by
// CountryChecker::russiaCountry: set, the mediation controller's banner; clear, the direct
// banner manager (QuarnAdmobManager). Every operation first needs an ad controller, except
// ShowRewardedVideo, which without one grants the reward at once (AdsFunctions grants
// nothing in that case). Lines go to the engine log at information level.
#pragma once
#include <functional>
#include <string>

class AdsManager {
 public:
  using Action = std::function<void()>;

  static void ShowInterstitialAD(const std::string& placement);
  static void ShowRewardedVideo(const std::string& placement, Action rewardAction);
  static void ShowBannerAD(const std::string& placement);
  static void HideBannerAD();
  static void DestroyBannerAD();
  static void ShowMRecAD(const std::string& placement);
  static void HideMRecAD();
  static void DestroyMRecAD();
  // An interstitial is loaded and the controller's capping window has passed.
  static bool IsInterstitialAvailable();
  static void LogEvent(const std::string& msg);
};
