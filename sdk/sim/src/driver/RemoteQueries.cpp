/*
 * Gathers into JSON what the remote config, the device settings, the country lookup and the event
 * upload hold, so that a driver script can check it. The handlers read two kinds of source: static
 * values, which are there without a world, and services or components of the current world, which
 * may be absent. For an absent one the reply drops members or gives plain defaults; only
 * remoteQuery fails without a world. Query arguments are ignored.
 */
#include "ads/remote/RemoteQueries.h"

#include <string>
#include <vector>

#include "ads/constants/AdConstants.h"
#include "ads/country/CountryChecker.h"
#include "ads/device/DeviceSettingsManager.h"
#include "ads/remote/QuarnRemoteConfig.h"
#include "engine/core/World.h"
#include "engine/driver/ScriptDriver.h"
#include "sdk/analytics/EventUploader.h"
#include "sdk/analytics/RemoteConfig.h"

namespace ads {
namespace {

using eng::Json;
namespace analytics = sdk::analytics;

eng::Result<Json> remoteQuery(const Json&) {
  eng::World* world = eng::World::current();
  if (!world) return eng::Result<Json>::fail("remote: no world");
  Json values = Json::object();
  // Each entry holds a pointer to a setting in one of several types. The generic lambda follows it
  // now and stores the value in its own type, so a bool stays a JSON bool.
  for (const auto& e : QuarnRemoteConfig::table())
    std::visit([&](auto* field) { values[e.key] = *field; }, e.field);
  Json out{{"values", values}};
  if (auto* rc = world->service<analytics::RemoteConfig>()) {
    const auto& info = rc->info();
    Json activated = Json::object();
    // Activated values are written as strings whatever their type, so they do not compare directly
    // with the typed ones under "values".
    for (const auto& [k, v] : rc->allValues()) activated[k] = v.asString();
    out["activated"] = activated;
    out["fetch"] = {{"status", analytics::toString(info.lastFetchStatus)},
                    {"reason", analytics::toString(info.lastFetchFailureReason)},
                    {"fetches", info.fetches},
                    {"fetchTime", info.fetchTime},
                    {"throttledUntil", info.throttledEndTime},
                    {"error", info.lastError}};
  } else {
    // Both keys stay in the reply without the service, but "fetch" then carries only the status
    // and a zero count.
    out["activated"] = Json::object();
    out["fetch"] = {{"status", "none"}, {"fetches", 0}};
  }
  return out;
}

eng::Result<Json> countryQuery(const Json&) {
  eng::World* world = eng::World::current();
  // Must outlive the reference below, which binds to it when there is no world.
  const CountryLookup none;
  const CountryLookup& lookup = world ? CountryLookup::of(*world) : none;
  return Json{{"russiaCountry", CountryChecker::russiaCountry},
              {"state", lookup.state},
              {"result", lookup.result}};
}

eng::Result<Json> deviceQuery(const Json&) {
  eng::World* world = eng::World::current();
  auto* manager = world ? world->findObjectOfType<DeviceSettingsManager>(true) : nullptr;
  // "checked" is false both without a manager and with one whose flag is not set yet. The flags
  // and switches are static, so they are reported in either case.
  Json out{{"checked", manager && manager->showProperity},
           {"isLowEndDevice", AdConstants::isLowEndDevice},
           {"limitAds", AdConstants::limitAds},
           {"adDelay", AdConstants::adDelay},
           {"switches",
            {{"banner", AdConstants::showBannerAd},
             {"adaptiveBanner", AdConstants::showAdaptiveBannerAd},
             {"native", AdConstants::showNativeBannerAd},
             {"static", AdConstants::showStaticAd},
             {"interstitial", AdConstants::showInterstitialAd},
             {"rewarded", AdConstants::showRewardedAd},
             {"rewardedInterstitial", AdConstants::showRewardedInterstitialAd},
             {"applovinAppOpen", AdConstants::showApplovinAppOpen},
             {"admobAppOpen", AdConstants::showAdmobAppOpen}}}};
  // These members exist only when a manager was found; "entry" is null while it has no current
  // device.
  if (manager) {
    out["allDevicesApplied"] = manager->appliedAllDevices;
    out["verdicts"] = manager->verdicts;
    out["entry"] = manager->currentAndroidDevice ? Json(enumName(manager->currentAndroidDevice->os)) : Json();
  }
  return out;
}

eng::Result<Json> uploadQuery(const Json&) {
  eng::World* world = eng::World::current();
  // The queue belongs to the process, so these four counts are in every reply; the rest need the
  // world's uploader.
  const auto stats = analytics::EventQueue::process().stats();
  Json out{{"queued", stats.queued}, {"sent", stats.sent}, {"dropped", stats.dropped}, {"rejected", stats.rejected}};
  if (auto* up = world ? analytics::EventUploader::find(*world) : nullptr) {
    const auto& s = up->state();
    // Tells only whether a collector is configured and keeps its address out of the reply.
    out["collector"] = !up->settings().collectorUrl.empty();
    out["batches"] = s.batches;
    out["sentThisRun"] = s.sentThisRun;
    out["rejectedThisRun"] = s.rejectedThisRun;
    out["retries"] = s.retries;
    out["failures"] = s.failures;
    out["inFlight"] = s.inFlight;
    out["lastStatus"] = s.lastStatus;
    out["lastError"] = s.lastError;
  }
  return out;
}

}  // namespace

void registerRemoteQueries() {
  eng::ScriptDriver::addQuery("upload", uploadQuery);
  eng::ScriptDriver::addQuery("device", deviceQuery);
  eng::ScriptDriver::addQuery("remote", remoteQuery);
  eng::ScriptDriver::addQuery("country", countryQuery);
}

}  // namespace ads
