// The package's one reset: every static that a run can change is back at its start-of-run
// value, and the layers are linked again, so the next run (a test, a fuzz input) starts where
// a fresh process does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/AdsTypes.h"
#include "ads/PackageState.h"
#include "ads/admob/QuarnAdmobManager.h"
#include "ads/analytics/QuarnAnalysisManager.h"
#include "ads/attribution/TenjinSdkInitializer.h"
#include "ads/constants/AdConstants.h"
#include "ads/constants/SettingsLinks.h"
#include "ads/controller/AdController.h"
#include "ads/controller/AdLinks.h"
#include "ads/controller/AdsIds.h"
#include "ads/core/EndpointSettings.h"
#include "ads/country/CountryChecker.h"
#include "ads/remote/QuarnRemoteConfig.h"
#include "ads/remote/RemoteLinks.h"
#include "ads/session/QuarnSessionAnalyticsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace {

// One row of the table. The test runs every row's change, checks that atStart is false, resets the
// package once, and checks that atStart is true. The middle check makes a row whose change had no
// effect fail, where it would otherwise look like a successful reset.
struct Piece {
  const char* what;
  std::function<void(eng::World&)> change;  // away from the start-of-run value
  std::function<bool()> atStart;
};

TEST(PackageState, TheResetPutsEveryStaticBackAndLinksTheLayersAgain) {
  ads::registerAdsTypes(eng::TypeRegistry::instance());
  eng::Log::setStderr(false);
  // Captured by reference in the listeners and in the check of the controller row, so all of them
  // share this one count.
  int heard = 0;
  const std::vector<Piece> pieces = {
      {"the ad switches",
       [](eng::World&) {
         AdConstants::showInterstitialAd = false;
         AdConstants::adDelay = 9;
       },
       [] { return AdConstants::showInterstitialAd && AdConstants::adDelay == 1; }},
      {"the remote values",
       [](eng::World&) {
         QuarnRemoteConfig::Inter_Pause = true;
         QuarnRemoteConfig::deviceIds = {"x"};
       },
       [] { return !QuarnRemoteConfig::Inter_Pause && QuarnRemoteConfig::deviceIds.empty(); }},
      {"the country flag", [](eng::World&) { CountryChecker::russiaCountry = true; },
       [] { return !CountryChecker::russiaCountry; }},
      {"the endpoints",
       [](eng::World&) {
         ads::EndpointSettings e;
         // The check only asks that this URL is gone, so the row does not depend on what the
         // default endpoint is.
         e.countryUrl = "http://country.test/";
         ads::EndpointSettings::set(e);
       },
       [] { return ads::EndpointSettings::current().countryUrl != "http://country.test/"; }},
      {"the ad ids", [](eng::World&) { AdsIds::Values v; v.sdkKey = "changed"; AdsIds::set(v); },
       [] { return AdsIds::SDKKey() != "changed"; }},
      {"the controller and its events",
       [&](eng::World& w) {
         AdController::instance = w.createObject("Ads")->addComponent<AdController>();
         AdController::updateGameSoundMethod.addListener([&](bool) { ++heard; });
         QuarnSessionAnalyticsManager::on1minuteMethod.addListener([&] { ++heard; });
       },
       [&] {
         // Raising the events is the check itself: with both listeners still attached the two
         // calls bring heard to 2, and after a reset that dropped them it stays 0.
         AdController::updateGameSoundMethod.invoke(true);
         QuarnSessionAnalyticsManager::on1minuteMethod.invoke();
         return !AdController::instance && heard == 0;
       }},
      {"the managers' instances",
       [](eng::World& w) {
         auto* o = w.createObject("Managers");
         QuarnAnalysisManager::Instance = o->addComponent<QuarnAnalysisManager>();
         QuarnAdmobManager::instance = o->addComponent<QuarnAdmobManager>();
         TenjinSdkInitializer::initializer = o->addComponent<TenjinSdkInitializer>();
       },
       [] {
         return !QuarnAnalysisManager::Instance && !QuarnAdmobManager::instance && !TenjinSdkInitializer::initializer;
       }},
      {"the links, wired again",
       [](eng::World&) {
         // Here the start-of-run value is a set link, not an empty one, so a reset that merely
         // cleared everything would fail this row.
         AdLinks::startupBanner = nullptr;
         AdLinks::reviewManager = nullptr;
         SettingsLinks::destroyControllerBanner = nullptr;
         RemoteLinks::fetch = nullptr;
         RemoteLinks::deviceIdentifier = nullptr;
       },
       [] {
         return AdLinks::startupBanner && AdLinks::reviewManager && SettingsLinks::destroyControllerBanner &&
                RemoteLinks::fetch && RemoteLinks::deviceIdentifier;
       }},
  };
  {
    // The world outlives the checks in this block. The instances therefore have to be emptied by
    // the reset and cannot just have gone empty with their objects.
    eng::World world;
    for (const Piece& p : pieces) p.change(world);
    for (const Piece& p : pieces) EXPECT_FALSE(p.atStart()) << p.what << " did not change";
    ads::resetPackageState();
    // The first round of checks raised the events with the listeners attached. Without this line
    // the old count would make the controller row fail after a correct reset.
    heard = 0;
    for (const Piece& p : pieces) EXPECT_TRUE(p.atStart()) << p.what;
  }
  // Runs once more after the world and its objects are gone, so the next test in this process
  // finds the start values.
  ads::resetPackageState();
}

}  // namespace
