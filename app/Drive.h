// The headless runner's --drive mode: plays a script of timed steps against the loaded scene
// and prints one JSON line per query (engine/driver/ScriptDriver.h, tests/drive/README.md).
#pragma once
#include <memory>
#include <string>

#include "engine/driver/ScriptDriver.h"

namespace eng {
class World;
}

namespace tiptoe {

// Reads and checks the script at `path` for `world`. On failure prints one line to stderr and
// returns null (exit status 2). Open it before the scene loads so the log query sees the load.
std::unique_ptr<eng::ScriptDriver> openDrive(eng::World& world, const std::string& path, double frameSeconds = 0);

// Plays the script to its end on the world's clock. Returns the exit status: 0 when every step
// ran, 2 for a step that names something missing, 1 when a walk or wait timed out; a failure
// prints one line to stderr.
int playDrive(eng::ScriptDriver& driver);

}  // namespace tiptoe
