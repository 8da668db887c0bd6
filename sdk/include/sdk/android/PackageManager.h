// PackageManager: the installed applications of the device, by package id, as the ads
// package's installed-package query walks them. SimulatedPackageManager holds a list that
// tests and the driver set. A world service; PackageManager::of installs the simulated one
// (nothing installed) when a world has none.
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace sdk::android {

class PackageManager : public eng::WorldService {
 public:
  static PackageManager& of(eng::World& world);

  virtual int installedPackageCount() const = 0;
  // The package id of entry `index` (0 .. count-1).
  virtual std::string packageName(int index) const = 0;
};

class SimulatedPackageManager final : public PackageManager {
 public:
  std::vector<std::string> packages;  // package ids, in the order the device lists them

  static SimulatedPackageManager& install(eng::World& world);
  int installedPackageCount() const override { return static_cast<int>(packages.size()); }
  std::string packageName(int index) const override { return packages.at(static_cast<std::size_t>(index)); }
};

}  // namespace sdk::android
