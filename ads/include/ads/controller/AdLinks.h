// AdLinks: how the ad controller reaches the parts of the ads package that are built on top
// of it, without depending on them. Each part registers itself here when it is created:
//   - the analytics manager, in its world: AdLinks::of(world()).analytics = eng::refTo<IAdAnalytics>(this);
//   - the bottom-banner router: AdLinks::startupBanner = [](const std::string& p) {...};
//     set with the package's wiring (ads::linkPackage); empty: no start-up banner;
//   - the in-app review manager the controller puts on its object when it starts
//     (AdLinks::reviewManager, set with the package's wiring; empty: none).
// What the settings below the controller reach is in SettingsLinks.
// The Refs read as empty once their component is destroyed. Main thread only.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ads/constants/SettingsLinks.h"
#include "ads/controller/AdController.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "sdk/mediation/MediationTypes.h"

// The analytics manager's reports of ad kinds and paid impressions.
class IAdAnalytics {
 public:
  virtual ~IAdAnalytics() = default;
  // A banner or MREC has loaded.
  virtual void AdAnalysis(AdController::BannerAdTypes type) = 0;
  // A full-screen ad is about to show.
  virtual void AdAnalysis(AdController::AdType type) = 0;
  // One paid impression; `label` is "Banner", "Native", "Interstitial", "Rewarded" or "App_Open".
  virtual void PaidAdAnalytics(const std::string& label, const sdk::mediation::AdInfo& info) = 0;
};

// The registrations are a service of the world the parts live in; the wiring is the package's,
// set once for the process.
struct AdLinks final : eng::WorldService {
  eng::Ref<IAdAnalytics> analytics;

  static AdLinks& of(eng::World& world) {
    if (auto* l = world.service<AdLinks>()) return *l;
    return world.addService(std::make_unique<AdLinks>());
  }

  static inline std::function<void(const std::string& placement)> startupBanner;
  // Finds or adds the review manager on the controller's object.
  static inline std::function<eng::Ref<IRateMenu>(eng::GameObject& controllerObject)> reviewManager;

  static void reset() {
    startupBanner = nullptr;
    reviewManager = nullptr;
  }
};
