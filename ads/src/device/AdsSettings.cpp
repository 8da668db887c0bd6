/*
 * Loads device settings and a list of low-end models from one JSON file into a component. Awake
 * loads only while nothing has been loaded, so calling it again after a failure tries the file
 * once more, whereas load() reads it on each call.
 */
#include "ads/device/AdsSettings.h"

#include <filesystem>

#include "ads/core/DataDirectory.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"

void AdsSettings::Bind(eng::TypeBuilder<AdsSettings>& t) {
  t.field("file", &AdsSettings::file, "the settings file; a relative name is looked up in the ads data folder");
}

void AdsSettings::Awake() {
  if (loaded_) return;
  if (auto st = load(); !st) eng::Log::error("AdsSettings: " + st.error());
}

eng::Status AdsSettings::load() {
  std::filesystem::path path(file);
  if (path.is_relative()) path = std::filesystem::path(ads::dataDirectory()) / path;
  auto text = eng::readFileText(path.string());
  if (!text) return text.status();
  auto j = nlohmann::json::parse(text.value(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return eng::Status::fail(path.string() + ": expected a JSON object");
  // Both parts are built in locals and moved into the fields at the end, so an error in either
  // leaves the earlier values whole. An absent part gives defaults.
  DeviceSettings settings;
  if (auto it = j.find("deviceSettings"); it != j.end()) {
    auto parsed = parseWorkingForm(*it);
    if (!parsed) return eng::Status::fail(path.string() + ": deviceSettings." + parsed.error());
    settings = parsed.value();
  }
  LowEndDevicesRoot lowEnd;
  if (auto it = j.find("lowEndDevices"); it != j.end()) {
    auto parsed = parseLowEndDevices(it->dump());
    if (!parsed) return eng::Status::fail(path.string() + ": lowEndDevices." + parsed.error());
    lowEnd.Devices = parsed->Devices;
  }
  deviceSettings = std::move(settings);
  lowEndDevices = std::move(lowEnd);
  loaded_ = true;
  return {};
}
