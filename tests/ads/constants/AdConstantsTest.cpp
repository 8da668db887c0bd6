// The stored ad flags, the session count, the coloured text and the device queries.
#include <gtest/gtest.h>

#include "ads/constants/AdConstants.h"
#include "engine/platform/NetworkReachability.h"
#include "sdk/android/PackageManager.h"
#include "support/AdsHarness.h"

namespace adstest {
namespace {

// Each flag reads as on while its key is absent. A stored integer then decides, and the read is
// stricter than a nonzero check.
TEST_F(AdsTest, StoredFlagsDefaultToOnAndCountOffForAnyOtherValue) {
  EXPECT_TRUE(AdConstants::shouldDisplayAds());
  EXPECT_TRUE(AdConstants::shouldDisplayRateMenu());
  EXPECT_TRUE(AdConstants::shouldDisplayCPMenu());
  EXPECT_EQ(AdConstants::getGameSession(), 0);
  // 2 and -1 separate an exact match from a "not zero" test: both must read as off, just like 0.
  for (int v : {0, 2, -1}) {
    eng::Prefs::SetInt("ADS_KEY", v);
    eng::Prefs::SetInt("RATE_KEY", v);
    EXPECT_FALSE(AdConstants::shouldDisplayAds()) << v;
    EXPECT_FALSE(AdConstants::shouldDisplayRateMenu()) << v;
  }
  // The loop left ADS_KEY at -1, so a true result here comes from what EnableAds stored and not
  // from the default for an absent key.
  AdConstants::EnableAds();
  EXPECT_TRUE(AdConstants::shouldDisplayAds());
  AdConstants::userHasRatedApp();
  // The fallback of 1 makes a missing key fail the check, so it passes just when 0 was really
  // written.
  EXPECT_EQ(eng::Prefs::GetInt("RATE_KEY", 1), 0);
}

TEST_F(AdsTest, DisableAdsWithoutAControllerOrDirectBannerOnlyStoresTheKey) {
  AdConstants::disableAds();
  EXPECT_EQ(eng::Prefs::GetInt("ADS_KEY", 1), 0);
  // With no controller and no linked banner, the call must leave no trace in the recorder, such as
  // an SDK call.
  EXPECT_TRUE(h.rec().records().empty());
}

TEST_F(AdsTest, DisableAdsReachesTheDirectBannerManager) {
  // Being both a component and an IDirectBannerManager lets the double live on a world object and
  // still be reached through the interface.
  struct DirectBanner : eng::Component, IDirectBannerManager {
    int destroyed = 0;
    void InitializeAdMob() override {}
    void DestroyBanner() override { ++destroyed; }
  };
  eng::TypeRegistry::instance().add<DirectBanner>("TestDirectBanner");
  auto* d = h.world.createObject("Admob")->addComponent<DirectBanner>();
  // No controller is created here, so this link is the route by which disableAds reaches the
  // banner.
  SettingsLinks::of(h.world).directBanner = eng::refTo<IDirectBannerManager>(d);
  AdConstants::disableAds();
  EXPECT_EQ(d->destroyed, 1);
}

TEST_F(AdsTest, FirstAppOpenSessionsAreWholeMultiplesOfTheInterval) {
  struct Case {
    int sessions, interval;
    bool expected;
  };
  // Session 0 counts as a multiple, so {0, 2} is true. {5, 0} needs a guard before any remainder
  // is taken, and {4, -2} leaves remainder 0 yet must be false, so the interval has to be checked
  // for being positive.
  for (Case k : {Case{0, 2, true}, Case{1, 2, false}, Case{2, 2, true}, Case{3, 2, false}, Case{4, 2, true},
                 Case{3, 3, true}, Case{5, 0, false}, Case{4, -2, false}}) {
    eng::Prefs::SetInt("GameSession", k.sessions);
    AdConstants::firstAppOpenSession = k.interval;
    EXPECT_EQ(AdConstants::CanShowFirstAppOpen(), k.expected) << k.sessions << " / " << k.interval;
  }
}

// Counting starts from the absent key's 0. Two calls must give 2, which a method that merely
// stored 1 would fail.
TEST_F(AdsTest, CountGameSessionAddsOne) {
  AdConstants::CountGameSession();
  AdConstants::CountGameSession();
  EXPECT_EQ(AdConstants::getGameSession(), 2);
}

// The bold tag nests inside the colour tag, and the colour name goes in as given, capital letter
// included.
TEST(AdConstantsText, ColorizeWrapsWithOptionalBold) {
  EXPECT_EQ(AdConstants::Colorize("Custom Firebase Fetched", "Green", true),
            "<color=Green><b>Custom Firebase Fetched</b></color>");
  EXPECT_EQ(AdConstants::Colorize("x", "orange", false), "<color=orange>x</color>");
}

TEST_F(AdsTest, InternetReachabilityFollowsThePlatform) {
  EXPECT_FALSE(AdConstants::isInternetReachable()) << "no service: unknown counts as offline";
  auto& net = h.world.addService<eng::NetworkReachability>(std::make_unique<eng::FakeNetworkReachability>());
  auto& fake = static_cast<eng::FakeNetworkReachability&>(net);
  for (auto [r, expected] : {std::pair{eng::Reachability::ViaCarrier, true}, std::pair{eng::Reachability::ViaLocalArea, true},
                             std::pair{eng::Reachability::NotReachable, false}}) {
    // The value changes on a service that is already installed, so both queries must ask it again
    // on each call and not keep an earlier answer.
    fake.value = r;
    EXPECT_EQ(AdConstants::isInternetReachable(), expected);
    EXPECT_EQ(AdConstants::GetInternetStatus(), expected);
  }
}

TEST_F(AdsTest, InstalledPackageQueryMatchesExactlyWithLetterCase) {
  auto& pm = sdk::android::SimulatedPackageManager::install(h.world);
  EXPECT_FALSE(AdConstants::checkPackageAppIsPresent("com.quarn.other")) << "an empty list";
  pm.packages = {"com.android.settings", "com.quarn.other"};
  EXPECT_TRUE(AdConstants::checkPackageAppIsPresent("com.quarn.other"));
  EXPECT_TRUE(AdConstants::IsCurrentPackageAvailable("com.android.settings"));
  EXPECT_FALSE(AdConstants::checkPackageAppIsPresent("com.Quarn.Other"));
  // A prefix of a listed name is not a match: "com.quarn" must fail although "com.quarn.other" is
  // in the list.
  EXPECT_FALSE(AdConstants::checkPackageAppIsPresent("com.quarn"));
}

}  // namespace
}  // namespace adstest
