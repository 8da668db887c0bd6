/*
 * Gives a world its package manager: of adds a simulated one on first use, and install does the
 * same for callers that need the simulated type.
 */
#include "sdk/android/PackageManager.h"

#include <cassert>
#include <memory>

namespace sdk::android {

PackageManager& PackageManager::of(eng::World& world) {
  if (auto* p = world.service<PackageManager>()) return *p;
  return world.addService<PackageManager>(std::make_unique<SimulatedPackageManager>());
}

SimulatedPackageManager& SimulatedPackageManager::install(eng::World& world) {
  // An existing service is returned as it stands, so a repeated install resets nothing.
  if (auto* existing = world.service<PackageManager>()) {
    auto* simulated = dynamic_cast<SimulatedPackageManager*>(existing);
    assert(simulated && "the world already has a package manager that is not the simulated one");
    return *simulated;
  }
  auto service = std::make_unique<SimulatedPackageManager>();
  auto& ref = *service;
  world.addService<PackageManager>(std::move(service));
  return ref;
}

}  // namespace sdk::android
