// The package facade: the bottom banner routed by the country flag on every call (one table of
// flag x show, hide, destroy), the MREC, rewarded without a controller, and the interstitial
// query inside the capping window.
#include <gtest/gtest.h>

#include "ads/admob/AdsManager.h"
#include "ads/admob/QuarnAdmobManager.h"
#include "support/AdsHarness.h"

namespace adstest {
namespace {

using sdk::direct::SimulatedDirectAdSdk;
using AT = AdController::AdType;

// Both networks are simulated and stay alive through the whole table, so each row can check that
// the call reached one banner and left the other hidden.
TEST_F(AdsTest, TheBottomBannerFollowsTheCountryFlagOnEveryCall) {
  auto* sim = &SimulatedDirectAdSdk::install(h.world);
  auto* manager = h.world.createObject("Admob")->addComponent<QuarnAdmobManager>();
  AdController* c = h.ready();
  manager->InitializeAdMob();
  h.run(1);
  // Looked up at each use, since destroying and requesting a banner changes which view the manager
  // holds.
  auto direct = [&] { return sim->view(manager->bannerView()); };
  auto mediation = [&] { return h.sim->view(AdFormat::Banner, AdsIds::BannerAdUnitId()); };

  struct Case {
    bool russia;
    void (*call)();
    const char* line;       // the facade's log line
    bool mediationVisible;  // after the call
    bool directVisible;
    bool directExists;
  };
  // Under the flag, destroy behaves as hide: same log line, and the direct view still exists.
  // Elsewhere the log line is again that of hide, so only directExists tells the two apart.
  const Case cases[] = {
      {true, [] { AdsManager::ShowBannerAD("Banner"); }, "======================= Show Max Banner =======================", true, false, true},
      {true, [] { AdsManager::HideBannerAD(); }, "======================= Hide Max Banner =======================", false, false, true},
      {true, [] { AdsManager::DestroyBannerAD(); }, "======================= Hide Max Banner =======================", false, false, true},
      {false, [] { AdsManager::ShowBannerAD("Banner"); }, "======================= Show Admob Banner =======================", false, true, true},
      {false, [] { AdsManager::HideBannerAD(); }, "======================= Hide Admob Banner =======================", false, false, true},
      {false, [] { AdsManager::DestroyBannerAD(); }, "======================= Hide Admob Banner =======================", false, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.russia ? "RU: " : "elsewhere: ") + k.line);
    // A row that destroyed the direct view leaves none, so it is requested again and the rows do
    // not depend on their order.
    if (!manager->hasBannerView()) manager->RequestBanner();
    h.run(1);
    // Both banners start hidden, so a visible one can only come from the call under test.
    c->HideBannerAd(AdController::BannerAdTypes::BANNER);
    manager->HideBanner();
    // Flipped with the manager and controller already running, which shows that the flag is read
    // per call and not kept from start-up.
    CountryChecker::russiaCountry = k.russia;
    // Cleared after the set-up calls so the count of 1 below covers the facade's call alone.
    h.log.clear();
    k.call();
    h.run(1);
    EXPECT_EQ(h.log.count(k.line), 1);
    ASSERT_NE(mediation(), nullptr);
    EXPECT_EQ(mediation()->visible, k.mediationVisible);
    EXPECT_EQ(manager->hasBannerView(), k.directExists);
    if (k.directExists) {
      EXPECT_EQ(direct()->visible, k.directVisible);
    }
  }
}

// h.ready() is left out, so no controller exists. No frame is run either, which makes the reward
// count prove a grant inside the call itself.
TEST_F(AdsTest, TheFacadeNeedsAControllerExceptForARewardGrantedAtOnce) {
  int rewards = 0;
  AdsManager::ShowRewardedVideo("Get_Hints_Rwd", [&] { ++rewards; });
  EXPECT_EQ(rewards, 1) << "no controller: the reward at once";
  AdsManager::ShowBannerAD("Banner");
  AdsManager::ShowInterstitialAD("Inter_Pause");
  EXPECT_FALSE(h.log.contains("Show Admob Banner"));
  EXPECT_FALSE(h.log.contains("Inter Ad Placement"));
  AdsManager::ShowMRecAD("Hint_mrec");
  EXPECT_EQ(h.log.count("======================= Show Max MREC ======================="), 1) << "logged either way";
  EXPECT_FALSE(AdsManager::IsInterstitialAvailable());
}

TEST_F(AdsTest, NoInterstitialIsAvailableInsideTheCappingWindow) {
  AdController* c = h.ready();
  EXPECT_TRUE(AdsManager::IsInterstitialAvailable());
  AdsManager::ShowInterstitialAD("gameplay_timer_ad");
  EXPECT_EQ(h.log.count("Inter Ad Placement: gameplay_timer_ad"), 1);
  // 8.8 in total, enough for a new ad to be loaded. The next two checks then differ only through
  // the capping: the controller has an ad, the facade still says no.
  h.run(2.1 + 5.2 + 1.5);  // the panel, the ad, the next load
  EXPECT_TRUE(c->IsInterstitialAdAvailable());
  EXPECT_FALSE(AdsManager::IsInterstitialAvailable());
  // A full delay on top of the 8.8 already run, so the window is over.
  h.run(QuarnRemoteConfig::adDelayTime_sdk);
  EXPECT_TRUE(AdsManager::IsInterstitialAvailable());

  int rewards = 0;
  AdsManager::ShowRewardedVideo("Get_Hints_Rwd", [&] { ++rewards; });
  EXPECT_EQ(rewards, 0) << "with a controller the reward waits for the close";
  h.run(15.2);
  // Exactly 1 also rules out a second grant while the ad was closing.
  EXPECT_EQ(rewards, 1);
}

}  // namespace
}  // namespace adstest
