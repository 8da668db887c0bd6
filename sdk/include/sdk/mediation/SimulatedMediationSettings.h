// SimulatedMediationSettings: how the simulated mediation SDK behaves, per format: whether a
// load finds an ad and how long it takes, which error a failure reports, what the viewer does
// with a full-screen ad (watches it to the end and earns the reward, closes it early, or the
// display fails), how long it stays on screen, and faults thrown at every callback (dropped,
// doubled, late). Read from a JSON settings file (sdk/data/mediation.json); the driver and
// the tests change it at run time through SimulatedMediationSdk.
//
// File format (every member optional; an unknown member is an error):
//   { "sdkKey": "...", "initSucceeds": true, "initLatency": 0.2, "networkName": "...",
//     "density": 0, "bannerHeight": 50, "deliverOnWorkerThread": false,
//     "faults": { "seed": 1, "dropChance": 0, "duplicateChance": 0, "maxDelay": 0 },
//     "formats": { "interstitial": { "fill": true, "loadLatency": 0.5, "loadError": "NoFill",
//                  "failNextLoads": 0, "viewer": "watch", "adDuration": 5, "closeAfter": 1,
//                  "displayError": "AdDisplayFailed", "clicks": false, "revenue": 0.004,
//                  "refreshSeconds": 0 }, "rewarded": {...}, ... } }
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "sdk/mediation/MediationTypes.h"

namespace sdk::mediation {

// What the simulated viewer does with a full-screen ad that shows.
enum class ViewerAction {
  WatchToEnd,    // stays adDuration seconds; a rewarded ad earns its reward just before it closes
  CloseEarly,    // closes after closeAfter seconds, before any reward
  DisplayFails,  // the ad cannot be displayed: a display failure with displayError
};
// "watch", "close_early", "display_fails".
const char* toString(ViewerAction action);
bool parseViewerAction(std::string_view text, ViewerAction& out);

struct FormatBehaviour {
  bool fill = true;                               // a load finds an ad
  double loadLatency = 0.5;                       // real seconds from a load to its answer
  ErrorCode loadError = ErrorCode::NoFill;        // what a failed load reports
  int failNextLoads = 0;                          // the next n loads fail with loadError even with fill
  ViewerAction viewer = ViewerAction::WatchToEnd;
  double adDuration = 5;                          // real seconds on screen when watched to the end
  double closeAfter = 1;                          // real seconds on screen before an early close
  ErrorCode displayError = ErrorCode::AdDisplayFailed;
  bool clicks = false;                            // the viewer taps the ad once, halfway through
  double revenue = 0.001;                         // USD per impression
  double refreshSeconds = 0;                      // views: a shown view loads a new ad this often; 0: never
};

// Faults thrown at every callback, from a seeded generator so a run can be repeated.
struct CallbackFaults {
  std::uint64_t seed = 1;
  double dropChance = 0;       // 0..1: the callback never comes
  double duplicateChance = 0;  // 0..1: it comes a second time, later
  double maxDelay = 0;         // real seconds: each callback comes up to this much late, so
                               // callbacks may overtake each other
  bool any() const { return dropChance > 0 || duplicateChance > 0 || maxDelay > 0; }
};

struct SimulatedMediationSettings {
  // The SDK's own key. Without one the SDK never finishes initialising. Never logged,
  // recorded or written out by toJson().
  std::string sdkKey;
  bool initSucceeds = true;    // false: initialisation never reports
  double initLatency = 0.2;    // real seconds from initializeSdk() to the callback
  std::string networkName = "SimulatedNetwork";
  float density = 0;           // pixels per density-independent unit; 0: the world's ScreenInfo
  float bannerHeight = 50;     // density-independent units
  // Callbacks come from a worker thread (joined before the frame goes on) instead of the
  // main thread, as a device SDK's do.
  bool deliverOnWorkerThread = false;
  CallbackFaults faults;
  std::array<FormatBehaviour, kAdFormatCount> formats{};

  FormatBehaviour& format(AdFormat f) { return formats[static_cast<int>(f)]; }
  const FormatBehaviour& format(AdFormat f) const { return formats[static_cast<int>(f)]; }

  // Applies the members present in `patch` on top of these settings (the file format above);
  // on an error nothing is changed and the message names the member.
  eng::Status apply(const nlohmann::json& patch);
  // A whole document over the built-in defaults (whose key is empty).
  static eng::Result<SimulatedMediationSettings> fromJson(const nlohmann::json& j);
  static eng::Result<SimulatedMediationSettings> loadFile(const std::string& path);
  // Reads `path` and applies its members over these settings; on an error nothing changes and
  // the message names the file and the member.
  eng::Status mergeFile(const std::string& path);
  // The file shipped in sdk/data: every member, with the test SDK key.
  static std::string defaultFile();
  // What the SDK runs on: the shipped file, with $TIPTOE_MEDIATION_SETTINGS (when set) merged
  // over it member by member, so an override names only what it changes and keeps the key.
  static eng::Result<SimulatedMediationSettings> loadDefault();
  // Everything but the key.
  nlohmann::json toJson() const;
};

}  // namespace sdk::mediation
