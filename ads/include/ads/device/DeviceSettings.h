// The records of the device-based ad settings: the per-format switches (AdsControl), the
// thresholds of one OS version and the verdict of each failed test, the working form
// (DeviceSettings) and the document format ("Device_Settings", DeviceSettingsJson), plus the
// low-end model list ("LowEndDevices").
//
// In a document, enumeration values are strings holding the value's name ("Android_9_0") or
// its decimal number ("8"), or a bare number; the working form is written with bare numbers.
// Members left out of a document keep their defaults.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

enum class DeviceType { Android = 0, Ios = 1 };
enum class AndroidOS {
  Any = 0,
  Android_5_0 = 1,
  Android_5_1 = 2,
  Android_6_0 = 3,
  Android_7_0 = 4,
  Android_7_1 = 5,
  Android_8_0 = 6,
  Android_8_1 = 7,
  Android_9_0 = 8,
  Android_10 = 9,
  Android_11 = 10,
  Android_12 = 11,
};
enum class IOSOS { Any = 0, IOS_11 = 1, IOS_12 = 2, IOS_13 = 3, IOS_14 = 4, IOS_15 = 5, IOS_16 = 6 };

// The text an OS description holds for a version ("Android OS 9.0"); empty for Any.
std::string GetAndroidOSName(AndroidOS os);
const char* enumName(DeviceType v);
const char* enumName(AndroidOS v);
const char* enumName(IOSOS v);
// A value by name or decimal number; fails naming the value for anything else.
eng::Result<DeviceType> parseDeviceType(const nlohmann::json& v);
eng::Result<AndroidOS> parseAndroidOS(const nlohmann::json& v);
eng::Result<IOSOS> parseIOSOS(const nlohmann::json& v);

// One set of ad switches (all off by default).
struct AdsControl {
  int AdDelay = 0;  // seconds
  int firstAppOpenAdSession = 0;
  bool showAppOpenAfterEveryAd = false;
  bool banner = false;
  bool adaptiveBanner = false;
  bool native = false;
  bool staticAd = false;
  bool interstitialAd = false;
  bool RewardedAd = false;
  bool RewardedInterstitialAd = false;
  bool ApplovinAppOpenAd = false;
  bool AdmobAppOpenAd = false;
};

// The verdict of one failed test.
struct DeviceLowMemorySettings {
  bool lowEndDevice = false;
  bool limitAds = false;
};

struct DeviceHardwareSettings {
  int threshold_SystemMemory = 2048;  // MB: at or below is low RAM
  DeviceLowMemorySettings onLowMemorySettings;
  int threshold_GraphicsMemory = 512;  // MB: at or below is low graphics memory
  DeviceLowMemorySettings onlowGraphicsMemorySettings;
  int threshold_BatteryLevel = 0;  // percent: at or below is low battery
  DeviceLowMemorySettings onLowBatterySettings;
};

struct AndroidDevice {
  AndroidOS os = AndroidOS::Any;
  DeviceHardwareSettings deviceHardware;
};
struct IOSDevice {
  IOSOS os = IOSOS::Any;
  DeviceHardwareSettings deviceHardware;
};

// The working form.
struct DeviceSettings {
  DeviceType platform = DeviceType::Android;
  std::vector<AndroidDevice> androidSettings;
  std::vector<IOSDevice> iosSettings;
  AdsControl allDevicesSettings;
  AdsControl lowEndDeviceSettings;
  AdsControl limitadsettings;
  AdsControl lowMemorySettings;
};

// One OS entry of the document; its top-level battery threshold replaces the hardware's.
struct DeviceJson {
  std::string os;  // an AndroidOS or IOSOS value, by name or number
  DeviceHardwareSettings deviceHardware;
  int threshold_BatteryLevel = 20;
};

// The "Device_Settings" document.
struct DeviceSettingsJson {
  std::string platform;
  std::vector<DeviceJson> androidSettings;
  std::vector<DeviceJson> iosSettings;
  AdsControl allDevicesSettings;
  AdsControl lowEndDeviceSettings;
  AdsControl limitadsettings;
  AdsControl lowMemorySettings;
};

struct LowEndDevices {
  std::vector<std::string> Devices;
};
struct LowEndDevicesRoot {
  std::vector<std::string> Devices{"Vivo 2007", "OPPO CPH1853"};
};

// The working form as a document (enumerations as bare numbers, members in order).
nlohmann::ordered_json toJson(const DeviceSettings& s);
nlohmann::ordered_json toJson(const LowEndDevicesRoot& l);
// The document's text read into its format; a malformed text or member fails with its path.
eng::Result<DeviceSettingsJson> parseDeviceSettingsJson(const std::string& text);
eng::Result<LowEndDevices> parseLowEndDevices(const std::string& text);
// The working form read from a document (enumerations parsed, battery thresholds moved in).
eng::Result<DeviceSettings> toWorkingForm(const DeviceSettingsJson& doc);
// The working form read back from its own JSON (the shipped settings object).
eng::Result<DeviceSettings> parseWorkingForm(const nlohmann::json& j);
