// The driver's queries that set what happens to the ads from then on, so a script can play
// any ad case without rebuilding scenes (tests/drive/README.md):
//
//   {"query": "outcome", "format": "rewarded", "load": "fail" | "succeed",
//    "viewer": "watch" | "close_early" | "display_fails",
//    "reward": "on_time" | "late" | "twice" | "lost", "close": (the same), "seconds": 2}
//     the simulated mediation SDK's outcomes for `format` ("interstitial", "rewarded",
//     "app_open", "banner", "mrec" or "all", the default) from now on: loads fail (with the
//     format's error) or find an ad; what the viewer does with a full-screen ad; and whether
//     every reward and close callback comes on time, `seconds` late, twice (the copy
//     `seconds` after the first) or never. Any member may be left out; the answer repeats
//     what was set.
//   {"query": "app", "do": "background" | "foreground"}
//     the application goes to the background or comes back (OnApplicationPause).
//   {"query": "network", "on": false}
//     the device's network goes away or comes back; answers with the reachability in force.
//   {"query": "screen"}
//     the screen the game lays out for: width and height in pixels, density.
#pragma once

namespace ads {

// Registers the queries with eng::ScriptDriver; safe to call again.
void registerOutcomeQueries();

}  // namespace ads
