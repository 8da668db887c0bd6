// The scripted-play driver's ad queries, registered once at boot:
//
//   {"query": "ads", "last": 50}
//     requests: what game code asked the facade for; controller: the controller's record
//     (requests with their outcome, mediation SDK calls, callbacks, reward decisions);
//     analytics / engine: the events the analytics suite and the engine analytics sent;
//     analyticsCalls: the calls made on the suite; sendAnalytics; fullscreen: the format of
//     the full-screen ad on screen, or null. Each list keeps its `last` entries (0: all).
//   {"query": "viewer", "do": "finish" | "close_early" | "fail", "format": "rewarded"}
//     what the simulated viewer does with the next full-screen ads of `format`
//     ("interstitial", "rewarded", "app_open" or "all", the default): watch to the end
//     (a rewarded ad earns its reward), close before the reward, or fail to display.
//   {"query": "rewarded", "do": "complete" | "decline"}
//     the person at the screen acts on the rewarded ad showing now: watches it to the end
//     at once (its reward, then its close) or closes it without the reward. Answers with
//     the placement; fails when no rewarded ad is on screen.
#pragma once

// Adds the queries to eng::ScriptDriver; they read the driver's current world.
void registerAdsQueries();
