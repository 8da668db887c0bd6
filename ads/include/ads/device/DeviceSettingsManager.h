// DeviceSettingsManager: gives weak or nearly empty devices fewer ads. At the ad controller's
// start (it sits on the controller's object; StartAdController calls ApplyDeviceSettings
// before the SDK starts its formats) it reads the "Device_Settings" document in force (the
// remote one when it arrived in time, else the settings object's default), tests the device's
// memory, graphics memory and battery against the thresholds of its Android version, then of
// the `Any` entries, and writes the resulting switches and ad delay into AdConstants.
//
// The device comes from the world's eng::DeviceInfo (tests and the driver pose it); a reading
// it cannot give (0 MB, a negative battery level) never counts as low. Flags set
// on AdConstants (isLowEndDevice, limitAds) stay set for the run. A document that does not
// parse, an enumeration value included, ends the check with one error line and the switches
// untouched; the ad controller's start-up goes on.
#pragma once
#include <optional>
#include <string>

#include "ads/constants/SettingsLinks.h"
#include "ads/device/AdsSettings.h"
#include "ads/device/DeviceSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
class DeviceInfo;
}

class DeviceSettingsManager : public eng::Component, public IDeviceAdSettings {
 public:
  eng::Ref<AdsSettings> _adsSettingsPrefab;  // the shipped settings object to copy
  std::optional<DeviceSettings> _adsSettings;  // the copy made at the check; the working form
  std::string deviceSettingsJson;            // the document in force; empty until set
  std::optional<AndroidDevice> currentAndroidDevice;
  std::optional<IOSDevice> currentIosDevice;  // not used by the check
  LowEndDevices lowendDevices;
  // Read-only copies of the result.
  bool showProperity = false;
  bool lowEndDeviceSettings = false;
  bool LimitAdsDeviceSettings = false;
  bool LowMemoryAdsSettings = false;
  bool ShowBanner = false;
  bool ShowNativeBanner = false;
  bool ShowStatic = false;
  bool ShowInterstitial = false;
  bool ShowRewarded = false;
  bool ShowRewardedInterstitial = false;
  bool showAppOpenAd = false;
  // Whether the all-devices record was applied, and the verdicts noted, for the driver.
  bool appliedAllDevices = false;
  std::vector<std::string> verdicts;

  void ApplyDeviceSettings() override;
  void CheckDevice();
  void SetAdsControl(const DeviceLowMemorySettings& verdict);
  void ApplyAllAdsSettings();
  void ApplyLowMemorySettings();
  void ApplyDeviceModelSettings(const std::string& json);

  // The settings object: the Ref, else one on this object.
  AdsSettings* settingsObject();
  static void Bind(eng::TypeBuilder<DeviceSettingsManager>& t);

 private:
  const eng::DeviceInfo& device();
  bool testEntry(const std::string& label, const DeviceHardwareSettings& hardware);
  static void copyControl(const AdsControl& c, bool withAdmobAndAdaptive);
};
