/*
 * Passes the game's ad requests on to the ad controller or, for the banner while russiaCountry is
 * false, to QuarnAdmobManager. The controller, the banner manager and the country flag are looked
 * up anew on each call and nothing is kept here. A banner's show, hide and destroy therefore reach
 * the same banner only while the flag keeps its value between them.
 */
#include "ads/admob/AdsManager.h"

#include "ads/admob/QuarnAdmobManager.h"
#include "ads/analytics/QuarnAnalysisManager.h"
#include "ads/controller/AdController.h"
#include "ads/country/CountryChecker.h"
#include "engine/core/Log.h"

namespace {

using BT = AdController::BannerAdTypes;

// Null while there is no controller; callers test for it, so a request made then does not crash.
AdController* controller() { return AdController::instance.get(); }

}  // namespace

void AdsManager::ShowInterstitialAD(const std::string& placement) {
  AdController* c = controller();
  if (!c) return;
  eng::Log::info("Inter Ad Placement: " + placement);
  // The empty action is deliberate: an interstitial pays no reward.
  c->ShowAd(AdController::AdType::INTERSTITIAL, placement, {});
  eng::Log::info("======================= Show Interstitial =======================");
}

// With no controller the reward is granted at once, so the player is not left without it; an empty
// action is skipped. Otherwise the action moves into ShowAd, which decides when it runs.
void AdsManager::ShowRewardedVideo(const std::string& placement, Action rewardAction) {
  eng::Log::info("Ad Placement: " + placement);
  if (AdController* c = controller())
    c->ShowAd(AdController::AdType::REWARDED, placement, std::move(rewardAction));
  else if (rewardAction)
    rewardAction();
  eng::Log::info("======================= SHOW REWARDED AD =======================");
}

void AdsManager::ShowBannerAD(const std::string& placement) {
  AdController* c = controller();
  if (!c) return;
  if (CountryChecker::russiaCountry) {
    c->ShowBannerAd(BT::BANNER, placement);
    eng::Log::info("======================= Show Max Banner =======================");
    return;
  }
  // The controller is not used on this path, yet the check above still applies: without one, the
  // direct banner is not shown either.
  if (auto* m = QuarnAdmobManager::instance.get()) m->ShowBanner();
  eng::Log::info("======================= Show Admob Banner =======================");
}

void AdsManager::HideBannerAD() {
  AdController* c = controller();
  if (!c) return;
  if (CountryChecker::russiaCountry) {
    c->HideBannerAd(BT::BANNER);
    eng::Log::info("======================= Hide Max Banner =======================");
    return;
  }
  if (auto* m = QuarnAdmobManager::instance.get()) m->HideBanner();
  eng::Log::info("======================= Hide Admob Banner =======================");
}

void AdsManager::DestroyBannerAD() {
  AdController* c = controller();
  if (!c) return;
  if (CountryChecker::russiaCountry) {
    c->DestroyBannerAd(BT::BANNER);
    eng::Log::info("======================= Hide Max Banner =======================");
    return;
  }
  if (auto* m = QuarnAdmobManager::instance.get()) m->DestroyBanner();
  eng::Log::info("======================= Hide Admob Banner =======================");
}

void AdsManager::ShowMRecAD(const std::string& placement) {
  // The MREC goes through the controller whatever the country flag says, as BannerAdTypes::NATIVE.
  if (AdController* c = controller()) c->ShowBannerAd(BT::NATIVE, placement);
  eng::Log::info("======================= Show Max MREC =======================");
}

void AdsManager::HideMRecAD() {
  if (AdController* c = controller()) c->HideBannerAd(BT::NATIVE);
  eng::Log::info("======================= Hide Max MRec =======================");
}

void AdsManager::DestroyMRecAD() {
  if (AdController* c = controller()) c->DestroyBannerAd(BT::NATIVE);
  eng::Log::info("======================= Destroy Max MRec =======================");
}

// An available ad is not enough: inside the capping window the answer is still false. Without a
// controller it is false too.
bool AdsManager::IsInterstitialAvailable() {
  AdController* c = controller();
  return c && c->IsInterstitialAdAvailable() && c->IsInterTimeComplete();
}

void AdsManager::LogEvent(const std::string& msg) {
  eng::Log::info("Events: " + msg);
  // Without a controller the event is only logged, even if the analytics manager exists.
  if (controller())
    if (auto* a = QuarnAnalysisManager::Instance.get()) a->CustomEvent(msg);
}
