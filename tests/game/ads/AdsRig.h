// The ad stack for game tests: the simulated mediation SDK (shipped settings, no faults), the
// simulated analytics suite and engine analytics on a memory queue, a wall clock that moves
// with the world's clock, and the ad object with the controller, the analytics manager and
// the facade, as the start-up scene has them. Statics of the ad classes are reset both ways.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "ads/PackageState.h"
#include "ads/admob/QuarnAdmobManager.h"
#include "ads/analytics/QuarnAnalysisManager.h"
#include "ads/constants/AdConstants.h"
#include "ads/controller/AdController.h"
#include "ads/controller/AdLinks.h"
#include "ads/controller/AdsIds.h"
#include "ads/core/WallClocks.h"
#include "ads/country/CountryChecker.h"
#include "ads/remote/QuarnRemoteConfig.h"
#include "ads/utils/AdBreakGate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameState.h"
#include "game/ads/AdsFunctions.h"
#include "sdk/analytics/EngineAnalytics.h"
#include "sdk/analytics/SimulatedAnalyticsSuite.h"
#include "sdk/mediation/SimulatedMediationSdk.h"

namespace test {

inline void resetAdStatics() {
  ads::resetPackageState();
  Tamsel::resetGameState();
}

class AdsRig {
 public:
  explicit AdsRig(eng::World& world) : world_(world), clock_(*world.manualClock()) {
    resetAdStatics();
    auto settings = sdk::mediation::SimulatedMediationSettings::loadFile(
        sdk::mediation::SimulatedMediationSettings::defaultFile());
    EXPECT_TRUE(settings) << settings.error();
    if (settings) sdk_ = &sdk::mediation::SimulatedMediationSdk::install(world, settings.value());
    sdk::analytics::SimulatedAnalyticsSettings suite;
    suite.queue = queue_.get();
    suite_ = &sdk::analytics::SimulatedAnalyticsSuite::install(world, suite);
    sdk::analytics::SimulatedEngineAnalyticsSettings engine;
    engine.queue = queue_.get();
    sdk::analytics::SimulatedEngineAnalytics::install(world, engine);
    AdController::configure(world, {&clock_, "test-device"});
  }
  ~AdsRig() {
    resetAdStatics();
    eng::Log::setFilter(eng::LogLevel::Info);
  }
  AdsRig(const AdsRig&) = delete;
  AdsRig& operator=(const AdsRig&) = delete;

  // The ad object; the manager starts the suite and then the controller over the next frames.
  void create() {
    auto* obj = world_.createObject("Ads");
    controller_ = obj->addComponent<AdController>();
    controller_->adStatus = AdController::AdStatus::Live;
    auto* manager = obj->addComponent<QuarnAnalysisManager>();
    manager->adController = eng::Ref<AdController>(controller_);
    facade_ = obj->addComponent<AdsFunctions>();
  }

  AdController* controller() const { return controller_; }
  AdsFunctions* facade() const { return facade_; }
  sdk::mediation::SimulatedMediationSdk& sdk() const { return *sdk_; }
  sdk::analytics::SimulatedAnalyticsSuite& suite() const { return *suite_; }
  sdk::analytics::EventQueue& queue() const { return *queue_; }

 private:
  eng::World& world_;
  ads::FollowingWallClock clock_;
  std::unique_ptr<sdk::analytics::EventQueue> queue_ = sdk::analytics::makeMemoryEventQueue();
  sdk::mediation::SimulatedMediationSdk* sdk_ = nullptr;
  sdk::analytics::SimulatedAnalyticsSuite* suite_ = nullptr;
  AdController* controller_ = nullptr;
  AdsFunctions* facade_ = nullptr;
};

}  // namespace test
