// The package's direct banner manager: start-up (not in Russia), the banner requested hidden,
// shown only with ads on and once started, destroyed until the next request, and a start that
// fails.
#include <gtest/gtest.h>

#include "ads/admob/QuarnAdmobManager.h"
#include "support/AdsHarness.h"

namespace adstest {
namespace {

using sdk::direct::SimulatedDirectAdSdk;

// The simulated SDK goes into the world before the manager component is added, so the manager does
// not run without it. banner() looks the view up through the manager's current handle on each
// call, so its result follows the destroy and request cycle; fetch it again after either step
// instead of keeping the pointer.
struct DirectBanner : AdsTest {
  DirectBanner() {
    sim = &SimulatedDirectAdSdk::install(h.world);
    manager = h.world.createObject("Admob")->addComponent<QuarnAdmobManager>();
  }
  const sdk::direct::DirectViewState* banner() { return sim->view(manager->bannerView()); }
  SimulatedDirectAdSdk* sim = nullptr;
  QuarnAdmobManager* manager = nullptr;
};

TEST_F(DirectBanner, StartsRequestsTheBannerHiddenAndShowsItOnlyWithAdsOn) {
  EXPECT_EQ(QuarnAdmobManager::instance.get(), manager);
  EXPECT_EQ(SettingsLinks::of(h.world).directBanner.get(), manager);
  manager->ShowBanner();  // before the start: no view, nothing
  manager->InitializeAdMob();
  EXPECT_TRUE(h.log.contains("Initializing AdMob..."));
  h.run(1);
  EXPECT_TRUE(h.log.contains("AdMob initialized."));
  EXPECT_EQ(h.log.count("Banner loaded."), 1);
  ASSERT_NE(banner(), nullptr);
  EXPECT_EQ(banner()->unitId, AdsIds::AdmobBannerKey());
  EXPECT_TRUE(banner()->loaded);
  EXPECT_FALSE(banner()->visible) << "loaded but hidden";

  AdConstants::disableAds();
  EXPECT_FALSE(manager->hasBannerView()) << "ads off destroys the banner";
  manager->RequestBanner();
  h.run(1);
  manager->ShowBanner();
  EXPECT_FALSE(banner()->visible) << "ads off: nothing is shown";
  AdConstants::EnableAds();
  manager->ShowBanner();
  EXPECT_TRUE(banner()->visible);
  h.run(0.1);
  EXPECT_EQ(h.log.count("Banner paid: 1200 USD"), 1);
  manager->HideBanner();
  EXPECT_FALSE(banner()->visible);

  manager->DestroyBanner();
  manager->ShowBanner();
  EXPECT_TRUE(sim->views().empty()) << "until the next request";
}

// The start-up banner asks in the same moment the start begins: that show is ignored, not
// kept, so no banner comes up later that nothing would hide.
TEST_F(DirectBanner, AShowWhileTheSdkIsStartingIsIgnored) {
  manager->InitializeAdMob();
  manager->ShowBanner();
  EXPECT_EQ(h.log.count("Banner show ignored: no view yet (the direct ad SDK has not started, or the view was destroyed)."), 1);
  h.run(1);
  ASSERT_NE(banner(), nullptr);
  EXPECT_TRUE(banner()->loaded);
  EXPECT_FALSE(banner()->visible) << "the early show was not kept";
  manager->ShowBanner();
  EXPECT_TRUE(banner()->visible) << "a show after the start works";
}

TEST_F(DirectBanner, InRussiaOrWithAStartThatFailsNoViewIsRequested) {
  CountryChecker::russiaCountry = true;
  manager->InitializeAdMob();
  h.run(1);
  EXPECT_EQ(sim->initializeCalls(), 0);
  EXPECT_FALSE(h.log.contains("Initializing AdMob..."));

  // The same manager is used again, so the start refused above must not have marked it as started.
  CountryChecker::russiaCountry = false;
  sim->settings().initStarts = false;
  manager->InitializeAdMob();
  h.run(1);
  EXPECT_EQ(h.log.count(eng::LogLevel::Error, "AdMob initialization failed: " + sim->settings().initError), 1);
  EXPECT_FALSE(manager->hasBannerView());
}

TEST_F(DirectBanner, AFailedLoadIsLoggedAndNotRetried) {
  sim->settings().fill = false;
  manager->InitializeAdMob();
  // Three seconds, against the one second a successful load gets above, leave time for a second
  // attempt to show up as a second error line.
  h.run(3);
  EXPECT_EQ(h.log.count(eng::LogLevel::Error, "Banner failed to load: No fill."), 1);
  EXPECT_TRUE(manager->hasBannerView()) << "the view stays, unloaded";
  EXPECT_FALSE(banner()->loaded);
}

}  // namespace
}  // namespace adstest
