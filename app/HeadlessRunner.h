// The headless runner: loads a scene and runs it at the fixed step as fast as it can, then
// prints one summary line.
#pragma once
#include <cstdint>
#include <string>

namespace tiptoe {

// The longest run --seconds and --at take, seconds: a day, far beyond any test or soak, and
// few enough fixed steps for a frame counter.
constexpr double kMaxRunSeconds = 86400;

struct RunOptions {
  bool headless = false;
  std::string scene;
  std::string sceneDir;
  std::string dataDir;     // empty: the user's data folder
  double seconds = 5;      // game seconds
  std::string drive;       // a script to play instead of running `seconds` (Drive.h)
  std::uint64_t seed = 0;
  int width = 0, height = 0;  // --size: the screen laid out for, pixels; 0: a portrait phone
  float density = 0;          // --density: pixels per density-independent unit; 0: 3
};

// Returns the process exit status: 0, or 2 for bad input.
int runHeadless(const RunOptions& options);

}  // namespace tiptoe
