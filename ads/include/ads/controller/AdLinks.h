// AdLinks: how the ad controller reaches the parts of the ads package that are built on top
// of it, without depending on them. Each part registers itself here when it is created:
//   - the analytics manager: AdLinks::analytics = eng::refTo<IAdAnalytics>(this);
//   - the direct banner manager: AdLinks::directBanner = eng::refTo<IDirectBannerManager>(this);
//   - the bottom-banner router: AdLinks::startupBanner = [](const std::string& p) {...};
//     empty: the start-up banner goes to the controller's own banner;
//   - the device-based ad settings: a component implementing IDeviceAdSettings on the
//     controller's own object is applied by StartAdController.
// The Refs read as empty once their component is destroyed. Main thread only.
#pragma once
#include <functional>
#include <string>

#include "ads/controller/AdController.h"
#include "engine/core/Object.h"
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

// The direct ad SDK's banner manager, as AdConstants::disableAds and the analytics manager's
// start-up reach it.
class IDirectBannerManager {
 public:
  virtual ~IDirectBannerManager() = default;
  virtual void InitializeAdMob() = 0;
  virtual void DestroyBanner() = 0;
};

// Applies the device-based ad settings to the AdConstants switches before any format starts.
class IDeviceAdSettings {
 public:
  virtual ~IDeviceAdSettings() = default;
  virtual void ApplyDeviceSettings() = 0;
};

struct AdLinks {
  static inline eng::Ref<IAdAnalytics> analytics;
  static inline eng::Ref<IDirectBannerManager> directBanner;
  static inline std::function<void(const std::string& placement)> startupBanner;

  static void reset() {
    analytics.reset();
    directBanner.reset();
    startupBanner = nullptr;
  }
};
