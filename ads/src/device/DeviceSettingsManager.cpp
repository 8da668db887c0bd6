/*
 * Decides which kinds of ad the device may show and writes the answer to the shared AdConstants
 * switches. ApplyDeviceSettings picks a settings document, converts it and passes it to
 * CheckDevice, which tests the entries for the running system through testEntry; each low reading
 * goes to SetAdsControl, which copies a record of switches. ApplyLowMemorySettings and
 * ApplyDeviceModelSettings write the same switches, so whichever runs last wins. They find records
 * to copy only after ApplyDeviceSettings has filled _adsSettings.
 */
#include "ads/device/DeviceSettingsManager.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "ads/constants/AdConstants.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/core/JsonText.h"

void DeviceSettingsManager::Bind(eng::TypeBuilder<DeviceSettingsManager>& t) {
  t.field("_adsSettingsPrefab", &DeviceSettingsManager::_adsSettingsPrefab, "the shipped settings object")
      .field("deviceSettingsJson", &DeviceSettingsManager::deviceSettingsJson, "the document in force")
      .readOnly("showProperity", &DeviceSettingsManager::showProperity, "the check has run")
      .readOnly("lowEndDeviceSettings", &DeviceSettingsManager::lowEndDeviceSettings, "the result of the check")
      .readOnly("LimitAdsDeviceSettings", &DeviceSettingsManager::LimitAdsDeviceSettings, "the result of the check")
      .readOnly("LowMemoryAdsSettings", &DeviceSettingsManager::LowMemoryAdsSettings, "the result of the check")
      .readOnly("ShowBanner", &DeviceSettingsManager::ShowBanner, "the result of the check")
      .readOnly("ShowNativeBanner", &DeviceSettingsManager::ShowNativeBanner, "the result of the check")
      .readOnly("ShowStatic", &DeviceSettingsManager::ShowStatic, "the result of the check")
      .readOnly("ShowInterstitial", &DeviceSettingsManager::ShowInterstitial, "the result of the check")
      .readOnly("ShowRewarded", &DeviceSettingsManager::ShowRewarded, "the result of the check")
      .readOnly("ShowRewardedInterstitial", &DeviceSettingsManager::ShowRewardedInterstitial, "the result of the check")
      .readOnly("showAppOpenAd", &DeviceSettingsManager::showAppOpenAd, "the result of the check")
      .method("ApplyDeviceSettings", &DeviceSettingsManager::ApplyDeviceSettings)
      .method("ApplyLowMemorySettings", &DeviceSettingsManager::ApplyLowMemorySettings)
      .method("ApplyDeviceModelSettings", &DeviceSettingsManager::ApplyDeviceModelSettings, "the model list as JSON");
}

// An assigned _adsSettingsPrefab wins over an AdsSettings component on the same object; the result
// is null if there is neither.
AdsSettings* DeviceSettingsManager::settingsObject() {
  if (auto* s = _adsSettingsPrefab.get()) return s;
  return getComponent<AdsSettings>();
}

// A DeviceInfo registered in the world beforehand is used as it is, which allows other readings to
// be supplied. Otherwise the system one is created and stays registered.
const eng::DeviceInfo& DeviceSettingsManager::device() {
  if (auto* d = world().service<eng::DeviceInfo>()) return *d;
  return world().addService<eng::DeviceInfo>(std::make_unique<eng::SystemDeviceInfo>());
}

void DeviceSettingsManager::ApplyDeviceSettings() {
  AdsSettings* prefab = settingsObject();
  if (!prefab) {
    eng::Log::warning("DeviceSettingsManager: no settings object; the ad switches stay as they are");
    return;
  }
  // Called directly because the object may not have been woken yet. If the file fails to load,
  // Awake logs it and the check goes on with the values the object holds.
  if (!prefab->loaded()) prefab->Awake();
  // Stays in place if the document below is rejected, so later calls still have records to copy
  // from.
  _adsSettings = prefab->deviceSettings;
  // A text set beforehand takes the place of the prefab's settings. Once filled here, the same
  // text is used by later calls too, even if the prefab changes.
  if (deviceSettingsJson.empty()) deviceSettingsJson = eng::dumpJson(toJson(*_adsSettings));
  auto doc = parseDeviceSettingsJson(deviceSettingsJson);
  if (!doc) {
    eng::Log::warning("Device settings not applied: the document is not in the format (" + doc.error() + ")");
    return;
  }
  auto working = toWorkingForm(doc.value());
  if (!working) {
    eng::Log::error("Device settings not applied: " + working.error());
    return;
  }
  _adsSettings = working.value();
  CheckDevice();
}

// The tests are independent, so one entry can give several verdicts, and each applies its switches
// at once. Limits are inclusive: with a threshold of 2048, a device with 2048 MB matches and one
// with 2049 MB does not. Returns true if at least one test matched.
bool DeviceSettingsManager::testEntry(const std::string& label, const DeviceHardwareSettings& h) {
  const eng::DeviceInfo& d = device();
  bool matched = false;
  // A reading the device cannot give (0 MB of memory, a negative battery level: a desktop
  // without a battery, a GL layer that does not report its memory) is not a low reading.
  const int ram = d.systemMemoryMB(), vram = d.graphicsMemoryMB();
  if (ram > 0 && ram <= h.threshold_SystemMemory) {
    eng::Log::info("========== " + label + " Has low Ram than threshold =============");
    verdicts.push_back(label + " ram");
    SetAdsControl(h.onLowMemorySettings);
    matched = true;
  }
  if (vram > 0 && vram <= h.threshold_GraphicsMemory) {
    eng::Log::info("========== " + label + " Has low Graphics than threshold =============");
    verdicts.push_back(label + " graphics");
    SetAdsControl(h.onlowGraphicsMemorySettings);
    matched = true;
  }
  const float battery = d.batteryLevel();
  // The threshold is a percentage and the reading a fraction: 20 becomes 0.2, so a level of 0.15
  // matches and 0.5 does not.
  if (battery >= 0 && battery <= static_cast<float>(h.threshold_BatteryLevel) / 100.0f) {
    eng::Log::info("========== " + label + " Has low Battery than threshold =============");
    verdicts.push_back(label + " battery");
    SetAdsControl(h.onLowBatterySettings);
    matched = true;
  }
  return matched;
}

void DeviceSettingsManager::CheckDevice() {
  if (!_adsSettings) return;
  DeviceSettings& s = *_adsSettings;
  // Overrides the platform given in the document; only androidSettings are tested below.
  s.platform = DeviceType::Android;
  verdicts.clear();
  if (!s.androidSettings.empty()) {
    const std::string os = device().operatingSystem();
    bool matched = false;
    for (const AndroidDevice& entry : s.androidSettings) {
      const std::string name = GetAndroidOSName(entry.os);
      if (name.empty() || os.find(name) == std::string::npos) continue;
      eng::Log::info("========== " + name + " Detected =============");
      currentAndroidDevice = entry;
      // testEntry stands on the left of the || so that it runs for each entry. With the operands
      // swapped, the first match would stop later entries from being tested.
      matched = testEntry(name, entry.deviceHardware) || matched;
    }
    // matched refers to low readings, not to the system version. The Any entries are therefore
    // also tried when a named entry fitted the system but found nothing low.
    if (!matched) {
      for (const AndroidDevice& entry : s.androidSettings) {
        if (entry.os != AndroidOS::Any) continue;
        currentAndroidDevice = entry;
        testEntry("Any", entry.deviceHardware);
      }
    }
  }
  // A device that ended up low-end or ads-limited keeps its special switches; only a device
  // that passed every test takes the all-devices record.
  appliedAllDevices = !AdConstants::isLowEndDevice && !AdConstants::limitAds;
  if (appliedAllDevices) ApplyAllAdsSettings();

  // The fields below are a snapshot for display. Changes made to AdConstants afterwards, for
  // example by ApplyLowMemorySettings, do not reach them until the next check.
  showProperity = true;
  lowEndDeviceSettings = AdConstants::isLowEndDevice;
  LimitAdsDeviceSettings = AdConstants::limitAds;
  ShowBanner = AdConstants::showBannerAd;
  ShowNativeBanner = AdConstants::showNativeBannerAd;
  ShowStatic = AdConstants::showStaticAd;
  ShowInterstitial = AdConstants::showInterstitialAd;
  ShowRewarded = AdConstants::showRewardedAd;
  ShowRewardedInterstitial = AdConstants::showRewardedInterstitialAd;
  showAppOpenAd = AdConstants::showApplovinAppOpen;
  auto b = [](bool v) { return std::string(v ? "True" : "False"); };
  eng::Log::info("<================ Current Ads Settings ================>\n"
                 "Is Low End: " + b(AdConstants::isLowEndDevice) + "\n"
                 "Is Limit Ads: " + b(AdConstants::limitAds) + "\n"
                 "Is Low Memory Ads: " + b(LowMemoryAdsSettings) + "\n"
                 "Show Banner Ads: " + b(AdConstants::showBannerAd) + "\n"
                 "show Native Banner Ad: " + b(AdConstants::showNativeBannerAd) + "\n"
                 "Show Static Ad: " + b(AdConstants::showStaticAd) + "\n"
                 "Show Interstitial Ad: " + b(AdConstants::showInterstitialAd) + "\n"
                 "Show Rewarded Ad: " + b(AdConstants::showRewardedAd) + "\n"
                 "Show Rewarded Interstitial Ad: " + b(AdConstants::showRewardedInterstitialAd) + "\n"
                 "Show App Open Ad: " + b(AdConstants::showApplovinAppOpen) + "\n"
                 "<================ End ================>");
}

// With the flag false, the adaptive banner and AdMob app-open switches keep their present values;
// only ApplyAllAdsSettings asks for that.
void DeviceSettingsManager::copyControl(const AdsControl& c, bool withAdmobAndAdaptive) {
  AdConstants::showBannerAd = c.banner;
  if (withAdmobAndAdaptive) AdConstants::showAdaptiveBannerAd = c.adaptiveBanner;
  AdConstants::showNativeBannerAd = c.native;
  AdConstants::showStaticAd = c.staticAd;
  AdConstants::showInterstitialAd = c.interstitialAd;
  AdConstants::showRewardedAd = c.RewardedAd;
  AdConstants::showRewardedInterstitialAd = c.RewardedInterstitialAd;
  AdConstants::showApplovinAppOpen = c.ApplovinAppOpenAd;
  if (withAdmobAndAdaptive) AdConstants::showAdmobAppOpen = c.AdmobAppOpenAd;
  AdConstants::adDelay = c.AdDelay;
}

void DeviceSettingsManager::SetAdsControl(const DeviceLowMemorySettings& verdict) {
  // The flags are only raised here, and CheckDevice does not lower them, so a verdict from an
  // earlier run still counts in a later one.
  if (verdict.lowEndDevice) AdConstants::isLowEndDevice = true;
  if (verdict.limitAds) AdConstants::limitAds = true;
  if (!_adsSettings) return;
  // Tests the shared flags, not the verdict passed in. When both are set, both records are copied
  // and the limit-ads one, coming second, decides the switches.
  if (AdConstants::isLowEndDevice) {
    eng::Log::info("========== Applying Low End Settings =============");
    copyControl(_adsSettings->lowEndDeviceSettings, true);
  }
  if (AdConstants::limitAds) {
    eng::Log::info("========== Applying limit Ads Settings =============");
    copyControl(_adsSettings->limitadsettings, true);
  }
}

// _adsSettings must hold a value; CheckDevice makes sure of that before calling.
void DeviceSettingsManager::ApplyAllAdsSettings() {
  eng::Log::info("applying all settings");
  copyControl(_adsSettings->allDevicesSettings, false);
  eng::Log::info("applied all settings");
}

// Applies its record whatever the low-end and limit flags say, and does nothing before settings
// have been taken over.
void DeviceSettingsManager::ApplyLowMemorySettings() {
  if (!_adsSettings) return;
  eng::Log::info("========== Applying Low Memory Ads Settings =============");
  LowMemoryAdsSettings = true;
  copyControl(_adsSettings->lowMemorySettings, true);
}

void DeviceSettingsManager::ApplyDeviceModelSettings(const std::string& json) {
  auto parsed = parseLowEndDevices(json);
  if (!parsed) {
    eng::Log::warning("Low-end device list not applied: " + parsed.error());
    return;
  }
  // Replaced only once the text has parsed, so a bad list leaves the previous one in place.
  lowendDevices = parsed.value();
  const std::string model = device().deviceModel();
  eng::Log::info("========== Current Device: " + model + json + " =============");
  auto lower = [](std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // non-ASCII bytes can be where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const std::string m = lower(model);
  for (const std::string& entry : lowendDevices.Devices) {
    // An entry matches anywhere in the model name, ignoring ASCII case: "abc-10" is found in
    // "Maker ABC-105".
    if (m.find(lower(entry)) == std::string::npos) continue;
    eng::Log::info("========== " + model + " Falls in low End Devices =============");
    // This record only carries a low-end verdict, so a listed model takes the same path as a low
    // memory reading.
    DeviceHardwareSettings hardware;
    hardware.onLowMemorySettings.lowEndDevice = true;
    SetAdsControl(hardware.onLowMemorySettings);
    // One match is enough, as further ones would apply the same verdict again.
    return;
  }
}
