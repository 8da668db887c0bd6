// The world as the executable plays it: the game's boot (game/Boot.h) on a simulated Android
// 12L device, with the driver's game queries registered. The app, the benchmarks, the fuzz
// targets and the tests boot through here; the game library itself sees no simulated SDK.
#pragma once
#include "engine/core/Result.h"
#include "engine/core/World.h"
#include "game/Boot.h"

namespace Tamsel::tools {

// bootWorld with the simulated device filled in when `options.device` is empty.
eng::Status bootWorld(eng::World& world, BootOptions options);

// The driver's "task" query and the ad queries (game/ads/AdsQueries.h); registering again
// replaces them.
void registerDriverQueries();

}  // namespace Tamsel::tools
