// A world with the simulated mediation SDK (from its shipped settings file), the shipped test
// ad ids, a fake alert dialog, a memory key/value store and a wall clock that moves with the
// world's clock; the package's statics are reset on the way in and out. Tests create
// controllers with create() or ready() and step the world with run().
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ads/AdsTypes.h"
#include "ads/PackageState.h"
#include "ads/admob/QuarnAdmobManager.h"
#include "ads/country/CountryChecker.h"
#include "ads/constants/AdConstants.h"
#include "ads/controller/AdController.h"
#include "ads/controller/AdLinks.h"
#include "ads/controller/AdsIds.h"
#include "ads/core/AdRecorder.h"
#include "ads/core/WallClocks.h"
#include "ads/remote/QuarnRemoteConfig.h"
#include "ads/utils/AdBreakGate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AlertDialog.h"
#include "engine/storage/KeyValueStore.h"
#include "sdk/mediation/SimulatedMediationSdk.h"

namespace adstest {

using sdk::mediation::AdFormat;
using sdk::mediation::ErrorCode;
using sdk::mediation::SimulatedMediationSdk;
using sdk::mediation::SimulatedMediationSettings;
using sdk::mediation::ViewerAction;
using RK = ads::RecordKind;

inline const std::string kDataDir = std::string(TIPTOE_SOURCE_DIR) + "/ads/data";
inline const std::string kSdkSettingsFile = std::string(TIPTOE_SOURCE_DIR) + "/sdk/data/mediation.json";

inline void resetPackageStatics() { ads::resetPackageState(); }

class AdsHarness {
 public:
  explicit AdsHarness(const std::function<void(SimulatedMediationSettings&)>& tweak = {})
      : wall(*world.manualClock()), previousStore_(eng::Prefs::install(eng::makeMemoryStore())) {
    ads::registerAdsTypes(eng::TypeRegistry::instance());
    resetPackageStatics();
    eng::Log::setStderr(false);
    eng::Log::setFilter(eng::LogLevel::Info);
    auto ids = AdsIds::loadFile(kDataDir + "/ads_ids.json");
    EXPECT_TRUE(ids) << ids.error();
    auto settings = SimulatedMediationSettings::loadFile(kSdkSettingsFile);
    EXPECT_TRUE(settings) << settings.error();
    SimulatedMediationSettings s = settings ? settings.value() : SimulatedMediationSettings{};
    if (tweak) tweak(s);
    sim = &SimulatedMediationSdk::install(world, s);
    alerts = &static_cast<eng::FakeAlertDialog&>(
        world.addService<eng::AlertDialog>(std::make_unique<eng::FakeAlertDialog>()));
    AdController::configure(world, {&wall, "test-device-0001"});
  }
  ~AdsHarness() {
    eng::Log::setFilter(eng::LogLevel::Info);
    resetPackageStatics();
    eng::Prefs::install(std::move(previousStore_));
  }
  AdsHarness(const AdsHarness&) = delete;
  AdsHarness& operator=(const AdsHarness&) = delete;

  // A controller on a new object; `setup` sets its scene fields before Awake runs.
  AdController* create(const std::string& name = "AdController", const std::function<void(AdController&)>& setup = {}) {
    auto* obj = world.createObject(name);
    obj->setActive(false);
    auto* c = obj->addComponent<AdController>();
    if (setup) setup(*c);
    obj->setActive(true);
    return c;
  }
  // A started controller whose SDK has initialised and whose formats have loaded, with the
  // log filter back at information lines so tests can read them.
  AdController* ready(const std::function<void(AdController&)>& setup = {}) {
    AdController* c = create("AdController", setup);
    eng::Log::setFilter(eng::LogLevel::Info);
    c->StartAdController();
    run(3);  // the rewarded ad's 2-second waiting period starts when the SDK reports
    return c;
  }
  // Real (and, at time scale 1, game) seconds in frames of dt.
  void run(double seconds, double dt = 0.05) { world.runFor(seconds, dt); }
  ads::AdRecorder& rec() { return ads::AdRecorder::of(world); }
  int calls(std::string_view prefix) { return rec().count(RK::SdkCall, prefix, true); }
  int decisions(std::string_view prefix) { return rec().count(RK::Decision, prefix, true); }

  eng::World world;
  ads::FollowingWallClock wall;
  SimulatedMediationSdk* sim = nullptr;
  eng::FakeAlertDialog* alerts = nullptr;
  eng::LogCapture log;

 private:
  std::unique_ptr<eng::KeyValueStore> previousStore_;
};

// The harness as a gtest fixture.
class AdsTest : public ::testing::Test {
 protected:
  AdsHarness h;
};

}  // namespace adstest
