// A short JSON account of the game's state for the headless runner and the driver: the
// current task's number and the objective on screen.
#pragma once
#include <nlohmann/json.hpp>

namespace Tamsel {

nlohmann::json gameSummary();

}  // namespace Tamsel
