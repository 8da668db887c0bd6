// RemoteLinks: where the remote settings read the activated values and this device's
// identifier from. Both live above the settings (the analytics manager's remote-config fetch
// and the ad controller), so the package's wiring sets them (ads::linkPackage). Without them
// a fetch keeps every field as it is and the device matches no entry of deviceIds.
// Main thread only.
#pragma once
#include <functional>
#include <string>

#include "ads/remote/QuarnRemoteConfig.h"

struct RemoteLinks {
  // Fills `field` from the activated remote value of `key`; a missing or unreadable value
  // leaves the field as it is.
  static inline std::function<void(const std::string& key, QuarnRemoteConfig::FieldRef field)> fetch;
  // The identifier QuarnRemoteConfig::deviceIds is matched against.
  static inline std::function<std::string()> deviceIdentifier;

  static void reset() {
    fetch = nullptr;
    deviceIdentifier = nullptr;
  }
};
