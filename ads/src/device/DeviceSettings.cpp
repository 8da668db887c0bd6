/*
 * Converts device ad settings between JSON and two in-memory forms. parseDeviceSettingsJson checks
 * the shape of a document but keeps platform and os as text; toWorkingForm then resolves those to
 * enum values and puts each entry's battery threshold into its hardware record. parseWorkingForm
 * runs both steps on JSON that already has the thresholds there, and toJson writes that layout. A
 * bad member stops the read, and its error carries the path to it, such as
 * androidSettings[2].deviceHardware.
 */
#include "ads/device/DeviceSettings.h"
#include "engine/core/JsonText.h"

#include <array>
#include <charconv>
#include <string_view>
#include <utility>

namespace {

using nlohmann::json;

// In these three tables a name's position is the number of its enumerator, since parseEnum and
// enumName cast between the two. A new value must take the same place in the table and in the
// enum.
constexpr std::array<const char*, 2> kDeviceTypes{"Android", "Ios"};
constexpr std::array<const char*, 12> kAndroid{"Any",         "Android_5_0", "Android_5_1", "Android_6_0",
                                               "Android_7_0", "Android_7_1", "Android_8_0", "Android_8_1",
                                               "Android_9_0", "Android_10",  "Android_11",  "Android_12"};
constexpr std::array<const char*, 7> kIos{"Any", "IOS_11", "IOS_12", "IOS_13", "IOS_14", "IOS_15", "IOS_16"};

// Takes a whole number, an exact name or a string of digits, so 9, "9" and "Android_10" all give
// the same AndroidOS value. Names are compared with case.
template <class E, std::size_t N>
eng::Result<E> parseEnum(const json& v, const std::array<const char*, N>& names, const char* what) {
  long long n = -1;
  if (v.is_number_integer()) {
    n = v.get<long long>();
  } else if (v.is_string()) {
    const std::string s = v.get<std::string>();
    for (std::size_t i = 0; i < N; ++i)
      if (s == names[i]) return static_cast<E>(i);
    // The digits must fill the whole string. For "9x" the parse yields 9 but stops at the x, so n
    // goes back to -1 and the range check refuses it.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size()) n = -1;
  }
  if (n >= 0 && n < static_cast<long long>(N)) return static_cast<E>(n);
  return eng::Result<E>::fail(eng::dumpJson(v) + " is not a value of " + what + " (a name or a number 0.." + std::to_string(N - 1) + ")");
}

// Reads member `name` of `obj` into `out` when present; the wrong type fails with the path.
template <class T>
eng::Status member(const json& obj, const char* name, const std::string& where, T& out) {
  auto it = obj.find(name);
  // An absent or null member is not an error: out keeps the value it came with, which is how
  // defaults survive.
  if (it == obj.end() || it->is_null()) return {};
  const std::string path = where + name;
  if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean()) return eng::Status::fail(path + ": expected true or false");
    out = it->template get<bool>();
  } else if constexpr (std::is_same_v<T, int>) {
    if (!it->is_number_integer()) return eng::Status::fail(path + ": expected a whole number");
    // Read as 64 bits before narrowing, so 3000000000 is reported as out of range instead of
    // wrapping to a negative int.
    const long long v = it->template get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) return eng::Status::fail(path + ": out of range");
    out = static_cast<int>(v);
  } else {
    if (!it->is_string() && !it->is_number_integer()) return eng::Status::fail(path + ": expected a string");
    // A whole number is accepted for a text member and kept as its digits. An os of 9 becomes "9"
    // here, and parseEnum later turns it into Android_10.
    out = it->is_string() ? it->template get<std::string>() : it->dump();
  }
  return {};
}

// Leaves the calling function with the first failed status, so it fits only functions whose return
// type accepts an eng::Status. The do/while wrapper makes it a single statement that can follow an
// unbraced if.
#define TRY(expr)                          \
  do {                                     \
    if (auto st_ = (expr); !st_) return st_; \
  } while (0)

// where is the path without a closing dot. Members read before a failure stay written in c, which
// does no harm because parseDeviceSettingsJson then discards the whole document.
eng::Status readControl(const json& j, const std::string& where, AdsControl& c) {
  if (!j.is_object()) return eng::Status::fail(where + ": expected an object");
  const std::string w = where + ".";
  TRY(member(j, "AdDelay", w, c.AdDelay));
  TRY(member(j, "firstAppOpenAdSession", w, c.firstAppOpenAdSession));
  TRY(member(j, "showAppOpenAfterEveryAd", w, c.showAppOpenAfterEveryAd));
  TRY(member(j, "banner", w, c.banner));
  TRY(member(j, "adaptiveBanner", w, c.adaptiveBanner));
  TRY(member(j, "native", w, c.native));
  TRY(member(j, "staticAd", w, c.staticAd));
  TRY(member(j, "interstitialAd", w, c.interstitialAd));
  TRY(member(j, "RewardedAd", w, c.RewardedAd));
  TRY(member(j, "RewardedInterstitialAd", w, c.RewardedInterstitialAd));
  TRY(member(j, "ApplovinAppOpenAd", w, c.ApplovinAppOpenAd));
  TRY(member(j, "AdmobAppOpenAd", w, c.AdmobAppOpenAd));
  return {};
}

// Here where already ends in a dot, as it does for member, while readControl and readHardware add
// the dot themselves. Mixing the two conventions only spoils the paths in error messages.
eng::Status readVerdict(const json& obj, const char* name, const std::string& where, DeviceLowMemorySettings& v) {
  auto it = obj.find(name);
  if (it == obj.end() || it->is_null()) return {};
  const std::string w = where + name;
  if (!it->is_object()) return eng::Status::fail(w + ": expected an object");
  TRY(member(*it, "lowEndDevice", w + ".", v.lowEndDevice));
  TRY(member(*it, "limitAds", w + ".", v.limitAds));
  return {};
}

eng::Status readHardware(const json& j, const std::string& where, DeviceHardwareSettings& h) {
  if (!j.is_object()) return eng::Status::fail(where + ": expected an object");
  const std::string w = where + ".";
  TRY(member(j, "threshold_SystemMemory", w, h.threshold_SystemMemory));
  TRY(readVerdict(j, "onLowMemorySettings", w, h.onLowMemorySettings));
  TRY(member(j, "threshold_GraphicsMemory", w, h.threshold_GraphicsMemory));
  // Keys are matched exactly, so the lower-case l in this name matters; hardwareJson writes the
  // same spelling.
  TRY(readVerdict(j, "onlowGraphicsMemorySettings", w, h.onlowGraphicsMemorySettings));
  TRY(member(j, "threshold_BatteryLevel", w, h.threshold_BatteryLevel));
  TRY(readVerdict(j, "onLowBatterySettings", w, h.onLowBatterySettings));
  return {};
}

// Each of the four sections is optional, and one that is missing or null leaves its record at the
// defaults. The caller must pass four valid pointers, as they are written through unchecked.
eng::Status readControls(const json& j, const std::string& where, AdsControl* all, AdsControl* lowEnd,
                         AdsControl* limit, AdsControl* lowMemory) {
  const std::pair<const char*, AdsControl*> controls[] = {{"allDevicesSettings", all},
                                                          {"lowEndDeviceSettings", lowEnd},
                                                          {"limitadsettings", limit},
                                                          {"lowMemorySettings", lowMemory}};
  for (auto& [name, out] : controls)
    if (auto it = j.find(name); it != j.end() && !it->is_null()) TRY(readControl(*it, where + name, *out));
  return {};
}

// The keys here must stay the same as those in readControl. A key renamed on one side only would
// be ignored on reading, without an error, and the default would be used.
json controlJson(const AdsControl& c) {
  return nlohmann::ordered_json{{"AdDelay", c.AdDelay},
                                {"firstAppOpenAdSession", c.firstAppOpenAdSession},
                                {"showAppOpenAfterEveryAd", c.showAppOpenAfterEveryAd},
                                {"banner", c.banner},
                                {"adaptiveBanner", c.adaptiveBanner},
                                {"native", c.native},
                                {"staticAd", c.staticAd},
                                {"interstitialAd", c.interstitialAd},
                                {"RewardedAd", c.RewardedAd},
                                {"RewardedInterstitialAd", c.RewardedInterstitialAd},
                                {"ApplovinAppOpenAd", c.ApplovinAppOpenAd},
                                {"AdmobAppOpenAd", c.AdmobAppOpenAd}};
}

nlohmann::ordered_json verdictJson(const DeviceLowMemorySettings& v) {
  return {{"lowEndDevice", v.lowEndDevice}, {"limitAds", v.limitAds}};
}

nlohmann::ordered_json hardwareJson(const DeviceHardwareSettings& h) {
  return {{"threshold_SystemMemory", h.threshold_SystemMemory},
          {"onLowMemorySettings", verdictJson(h.onLowMemorySettings)},
          {"threshold_GraphicsMemory", h.threshold_GraphicsMemory},
          {"onlowGraphicsMemorySettings", verdictJson(h.onlowGraphicsMemorySettings)},
          {"threshold_BatteryLevel", h.threshold_BatteryLevel},
          {"onLowBatterySettings", verdictJson(h.onLowBatterySettings)}};
}

// Appends the entries in document order. That order matters later, because CheckDevice applies
// matching entries one after another and later ones can overwrite the switches set by earlier
// ones.
eng::Status readEntries(const json& j, const char* name, std::vector<DeviceJson>& out) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return {};
  if (!it->is_array()) return eng::Status::fail(std::string(name) + ": expected an array");
  for (std::size_t i = 0; i < it->size(); ++i) {
    const json& e = (*it)[i];
    const std::string where = std::string(name) + "[" + std::to_string(i) + "].";
    // The path is built with a closing dot for the members; it is cut off here because the error
    // concerns the entry itself, as in androidSettings[2].
    if (!e.is_object()) return eng::Status::fail(where.substr(0, where.size() - 1) + ": expected an object");
    DeviceJson d;
    TRY(member(e, "os", where, d.os));
    if (auto h = e.find("deviceHardware"); h != e.end() && !h->is_null())
      TRY(readHardware(*h, where + "deviceHardware", d.deviceHardware));
    // This threshold belongs to the entry and is separate from the one of the same name that
    // readHardware reads. toWorkingForm decides between them.
    TRY(member(e, "threshold_BatteryLevel", where, d.threshold_BatteryLevel));
    out.push_back(std::move(d));
  }
  return {};
}

}  // namespace

// Gives the text that CheckDevice searches for inside the device's operating system string, so
// "Android OS 7.1" is found in "Android OS 7.1.2" but "Android OS 7.0" is not. Any names no
// version; CheckDevice gives such entries a pass of their own.
std::string GetAndroidOSName(AndroidOS os) {
  switch (os) {
    case AndroidOS::Any: return "";
    case AndroidOS::Android_5_0: return "Android OS 5.0";
    case AndroidOS::Android_5_1: return "Android OS 5.1";
    case AndroidOS::Android_6_0: return "Android OS 6.0";
    case AndroidOS::Android_7_0: return "Android OS 7.0";
    case AndroidOS::Android_7_1: return "Android OS 7.1";
    case AndroidOS::Android_8_0: return "Android OS 8.0";
    case AndroidOS::Android_8_1: return "Android OS 8.1";
    case AndroidOS::Android_9_0: return "Android OS 9.0";
    case AndroidOS::Android_10: return "Android OS 10";
    case AndroidOS::Android_11: return "Android OS 11";
    case AndroidOS::Android_12: return "Android OS 12";
  }
  // Reached only by a number cast to AndroidOS that matches no enumerator.
  return "";
}

// The enumName overloads index their tables without a range check, so the argument must be a
// declared enumerator. Values from parseEnum already lie within the table.
const char* enumName(DeviceType v) { return kDeviceTypes[static_cast<std::size_t>(v)]; }
const char* enumName(AndroidOS v) { return kAndroid[static_cast<std::size_t>(v)]; }
const char* enumName(IOSOS v) { return kIos[static_cast<std::size_t>(v)]; }
eng::Result<DeviceType> parseDeviceType(const json& v) { return parseEnum<DeviceType>(v, kDeviceTypes, "DeviceType"); }
eng::Result<AndroidOS> parseAndroidOS(const json& v) { return parseEnum<AndroidOS>(v, kAndroid, "AndroidOS"); }
eng::Result<IOSOS> parseIOSOS(const json& v) { return parseEnum<IOSOS>(v, kIos, "IOSOS"); }

nlohmann::ordered_json toJson(const DeviceSettings& s) {
  auto entries = [](const auto& list) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    // The battery threshold goes out only inside deviceHardware, where parseWorkingForm looks for
    // it.
    for (const auto& e : list)
      a.push_back({{"os", static_cast<int>(e.os)}, {"deviceHardware", hardwareJson(e.deviceHardware)}});
    return a;
  };
  // Enum values are written as numbers. A platform of 1 is read back by member as "1", and
  // parseEnum resolves that to Ios.
  return {{"platform", static_cast<int>(s.platform)},
          {"androidSettings", entries(s.androidSettings)},
          {"iosSettings", entries(s.iosSettings)},
          {"allDevicesSettings", controlJson(s.allDevicesSettings)},
          {"lowEndDeviceSettings", controlJson(s.lowEndDeviceSettings)},
          {"limitadsettings", controlJson(s.limitadsettings)},
          {"lowMemorySettings", controlJson(s.lowMemorySettings)}};
}

nlohmann::ordered_json toJson(const LowEndDevicesRoot& l) { return {{"Devices", l.Devices}}; }

// Unknown platform or os names pass here, since they are only resolved in toWorkingForm. Unknown
// keys are ignored.
eng::Result<DeviceSettingsJson> parseDeviceSettingsJson(const std::string& text) {
  using R = eng::Result<DeviceSettingsJson>;
  auto j = json::parse(text, nullptr, false);
  if (j.is_discarded()) return R::fail("not JSON");
  if (!j.is_object()) return R::fail("expected a JSON object");
  DeviceSettingsJson d;
  if (auto st = member(j, "platform", "", d.platform); !st) return R::fail(st.error());
  if (auto st = readEntries(j, "androidSettings", d.androidSettings); !st) return R::fail(st.error());
  if (auto st = readEntries(j, "iosSettings", d.iosSettings); !st) return R::fail(st.error());
  if (auto st = readControls(j, "", &d.allDevicesSettings, &d.lowEndDeviceSettings, &d.limitadsettings,
                             &d.lowMemorySettings);
      !st)
    return R::fail(st.error());
  return d;
}

eng::Result<LowEndDevices> parseLowEndDevices(const std::string& text) {
  using R = eng::Result<LowEndDevices>;
  auto j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return R::fail("expected a JSON object");
  LowEndDevices l;
  auto it = j.find("Devices");
  // A missing list means no low-end models. A null one fails the array test below, unlike null
  // members elsewhere in the settings, which count as absent.
  if (it == j.end()) return l;
  if (!it->is_array()) return R::fail("Devices: expected an array of strings");
  for (const auto& d : *it) {
    if (!d.is_string()) return R::fail("Devices: expected an array of strings");
    l.Devices.push_back(d.get<std::string>());
  }
  return l;
}

eng::Result<DeviceSettings> toWorkingForm(const DeviceSettingsJson& doc) {
  using R = eng::Result<DeviceSettings>;
  DeviceSettings s;
  // An empty platform becomes 0, the first table entry, Android. It has to be replaced because
  // parseEnum would refuse an empty string. The os fields below are treated alike, with 0 meaning
  // Any.
  auto platform = parseDeviceType(doc.platform.empty() ? json(0) : json(doc.platform));
  if (!platform) return R::fail("platform: " + platform.error());
  s.platform = platform.value();
  for (std::size_t i = 0; i < doc.androidSettings.size(); ++i) {
    const DeviceJson& e = doc.androidSettings[i];
    auto os = parseAndroidOS(e.os.empty() ? json(0) : json(e.os));
    // One unknown os fails the whole conversion, so the caller gets no partly converted settings.
    // The index in the message points to the entry.
    if (!os) return R::fail("androidSettings[" + std::to_string(i) + "].os: " + os.error());
    AndroidDevice d{os.value(), e.deviceHardware};
    // The entry's own threshold replaces whatever the hardware record held, so in this form the
    // value inside deviceHardware has no effect.
    d.deviceHardware.threshold_BatteryLevel = e.threshold_BatteryLevel;
    s.androidSettings.push_back(d);
  }
  for (std::size_t i = 0; i < doc.iosSettings.size(); ++i) {
    const DeviceJson& e = doc.iosSettings[i];
    auto os = parseIOSOS(e.os.empty() ? json(0) : json(e.os));
    if (!os) return R::fail("iosSettings[" + std::to_string(i) + "].os: " + os.error());
    IOSDevice d{os.value(), e.deviceHardware};
    d.deviceHardware.threshold_BatteryLevel = e.threshold_BatteryLevel;
    s.iosSettings.push_back(d);
  }
  s.allDevicesSettings = doc.allDevicesSettings;
  s.lowEndDeviceSettings = doc.lowEndDeviceSettings;
  s.limitadsettings = doc.limitadsettings;
  s.lowMemorySettings = doc.lowMemorySettings;
  return s;
}

// Writes the JSON out as text and parses it again, so this layout passes through the same checks
// as a document supplied as text.
eng::Result<DeviceSettings> parseWorkingForm(const json& j) {
  using R = eng::Result<DeviceSettings>;
  auto doc = parseDeviceSettingsJson(eng::dumpJson(j));
  if (!doc) return R::fail(doc.error());
  // The working form carries its battery thresholds inside the hardware records.
  for (std::size_t i = 0; i < doc->androidSettings.size(); ++i)
    doc->androidSettings[i].threshold_BatteryLevel = doc->androidSettings[i].deviceHardware.threshold_BatteryLevel;
  for (std::size_t i = 0; i < doc->iosSettings.size(); ++i)
    doc->iosSettings[i].threshold_BatteryLevel = doc->iosSettings[i].deviceHardware.threshold_BatteryLevel;
  // toWorkingForm overwrites the hardware threshold with the entry's, so the loops above first
  // copy it upwards. A hardware value of 20 goes to the entry and comes back as 20; without the
  // copy it would be lost.
  return toWorkingForm(doc.value());
}
