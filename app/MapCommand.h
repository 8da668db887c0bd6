// tiptoe --map FILE.png: a top-down picture of a level (game/map/LevelMap.h), drawn in
// software after one frame of the scene, so it needs no display and no GPU.
#pragma once
#include <string>

#include "HeadlessRunner.h"

namespace tiptoe {

// Loads run.scene, draws its plan at width x height pixels and writes it to `file`. Prints one
// JSON line (the file, the size and what the plan holds). Returns 0, or 2 with one line on
// stderr for an unknown scene or a file that cannot be written.
int runMap(const RunOptions& run, const std::string& file, int width, int height);

}  // namespace tiptoe
