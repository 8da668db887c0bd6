// SettingsLinks: how the package's settings (constants, remote, core, country, device) reach
// the parts built on top of them, the controller and the facades, without depending on them.
// Each part above registers itself here:
//   - the direct banner manager, in its world:
//     SettingsLinks::of(world()).directBanner = eng::refTo<IDirectBannerManager>(this);
//   - the controller's own banner, which AdConstants::disableAds takes down:
//     SettingsLinks::destroyControllerBanner, set with the package's wiring (ads::linkPackage);
//   - the device-based ad settings: a component implementing IDeviceAdSettings on the
//     controller's object is applied by AdController::StartAdController.
// The Refs read as empty once their component is destroyed. Main thread only.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/World.h"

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

// The registrations are a service of the world the parts live in; the wiring is the package's,
// set once for the process.
struct SettingsLinks final : eng::WorldService {
  eng::Ref<IDirectBannerManager> directBanner;

  static SettingsLinks& of(eng::World& world) {
    if (auto* l = world.service<SettingsLinks>()) return *l;
    return world.addService(std::make_unique<SettingsLinks>());
  }

  // Takes down the controller's bottom banner, if a controller is up; empty: nothing to do.
  static inline std::function<void()> destroyControllerBanner;

  static void reset() { destroyControllerBanner = nullptr; }
};
