// The "Device_Settings" document, as the device check reads it at the ad controller's start,
// against a mid-range test phone. Beside not crashing: a document that reads into the
// working form writes out and reads back to the same working form, and the low-end model
// list reads or fails without a crash.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "ads/AdsTypes.h"
#include "ads/constants/AdConstants.h"
#include "ads/device/AdsSettings.h"
#include "ads/device/DeviceSettings.h"
#include "ads/device/DeviceSettingsManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ads::registerAdsTypes(eng::TypeRegistry::instance());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  const std::string input = fuzz::text(data, size);
  if (auto doc = parseDeviceSettingsJson(input)) {
    if (auto working = toWorkingForm(doc.value())) {
      const auto written = toJson(working.value());
      auto back = parseWorkingForm(nlohmann::json::parse(written.dump()));
      fuzz::expect(static_cast<bool>(back), "the working form reads back");
      fuzz::expect(toJson(back.value()) == written, "the working form round-trips");
    }
  }
  (void)parseLowEndDevices(input);

  AdConstants::resetToDefaults();
  {
    eng::World world;
    world.addService<eng::DeviceInfo>(std::make_unique<eng::FakeDeviceInfo>());
    auto* obj = world.createObject("Ads");
    obj->setActive(false);
    obj->addComponent<AdsSettings>();
    auto* manager = obj->addComponent<DeviceSettingsManager>();
    obj->setActive(true);
    manager->deviceSettingsJson = input;
    manager->ApplyDeviceSettings();
  }
  AdConstants::resetToDefaults();
  return 0;
}
