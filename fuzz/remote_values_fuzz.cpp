// The remote-configuration answer: a body the endpoint sends with 200, fetched and activated
// through the analytics suite's remote configuration, then read into the game's remote
// settings by their typed reads, and the two JSON documents it may carry ("Device_Settings",
// "LowEndDevices") read as the device check reads them. Whatever the body, the fetch ends
// (in success or an error), and every setting keeps a value of its type.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "ads/device/DeviceSettings.h"
#include "ads/remote/QuarnRemoteConfig.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "sdk/analytics/RemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sdk::analytics;
  fuzz::quietLog();
  QuarnRemoteConfig::resetToDefaults();
  {
    eng::World world;
    auto& http = static_cast<eng::FakeHttpClient&>(
        world.addService<eng::HttpClient>(std::make_unique<eng::FakeHttpClient>()));
    HttpRemoteConfigSettings settings;
    settings.endpoint.url = "http://remote.invalid/config";
    settings.clockMs = [] { return std::int64_t{1'700'000'000'000}; };
    auto& rc = HttpRemoteConfig::install(world, settings);
    bool fetched = false, activated = false;
    rc.fetch(0, [&](const FetchResult&) { fetched = true; });
    fuzz::expect(http.respond(eng::FakeHttpClient::answer(200, fuzz::text(data, size))), "the fetch asks once");
    world.runFrames(2, world.time().fixedDeltaTime);
    fuzz::expect(fetched, "a fetch ends");
    if (rc.info().lastFetchStatus == LastFetchStatus::Success) {
      rc.activate([&](bool) { activated = true; });
      world.runFrames(1, world.time().fixedDeltaTime);
      fuzz::expect(activated, "an activation ends");
    } else {
      fuzz::expect(!rc.info().lastError.empty(), "a failed fetch says why");
    }
    QuarnRemoteConfig::FetchRemoteVariables();
    for (const auto& [key, value] : rc.allValues()) {
      (void)value.asBool();
      (void)value.asDouble();
      if (key == "Device_Settings") {
        if (auto doc = parseDeviceSettingsJson(value.asString())) (void)toWorkingForm(doc.value());
      } else if (key == "LowEndDevices") {
        (void)parseLowEndDevices(value.asString());
      }
    }
  }
  QuarnRemoteConfig::resetToDefaults();
  return 0;
}
