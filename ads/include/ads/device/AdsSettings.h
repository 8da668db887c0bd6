// AdsSettings: the settings object shipped with the game, which holds the default device
// settings (the working form) and the low-end model list. Its data comes from a JSON file
// (`file`, relative names resolved in the ads package's data folder; default
// "ads_settings.json"): {"deviceSettings": <working form>, "lowEndDevices": {"Devices": [...]}}.
// A file that cannot be read leaves the settings empty with one error line naming it.
#pragma once
#include <string>

#include "ads/device/DeviceSettings.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class AdsSettings : public eng::Component {
 public:
  std::string file = "ads_settings.json";
  DeviceSettings deviceSettings;
  LowEndDevicesRoot lowEndDevices;

  void Awake() override;
  // Reads `file` into the two members; on an error they keep their values.
  eng::Status load();
  bool loaded() const { return loaded_; }

  static void Bind(eng::TypeBuilder<AdsSettings>& t);

 private:
  bool loaded_ = false;
};
