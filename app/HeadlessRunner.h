// The headless runner: loads a scene and runs it at the fixed step as fast as it can, then
// prints one summary line.
#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {
class World;
}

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
  bool autoplay = false;   // a bot plays the level to its escape instead (Autoplay.h)
  bool monkey = false;     // random input for `seconds`, invariants checked (Monkey.h)
  std::uint64_t seed = 0;
  int mode = -1;           // --mode: the game mode the house plays (0 free, 1 Night, 2 Hurry); -1: as stored
  int width = 0, height = 0;  // --size: the screen laid out for, pixels; 0: kHeadlessWidth x kHeadlessHeight
  float density = 0;          // --density: pixels per density-independent unit; 0: kHeadlessDensity
  double frameStep = 0;       // --frame-step: seconds each headless frame advances; 0: the fixed step
  std::string recordAudio;    // --record-audio: WAV file the run's mixed sound goes to; empty: none
  std::string language;       // --lang: the language drawn ("ru"); empty: the stored one, else the system's
};

// The range --frame-step takes, seconds: a thousand frames a second to four (the clock clamps
// a longer frame to a third of a second).
constexpr double kMinFrameStep = 0.001;
constexpr double kMaxFrameStep = 0.25;

// The screen a headless run lays out for unless --size and --density say otherwise: a phone
// held sideways, as the game is played.
constexpr int kHeadlessWidth = 2340, kHeadlessHeight = 1080;
constexpr float kHeadlessDensity = 3;

// Returns the process exit status: 0, or 2 for bad input.
int runHeadless(const RunOptions& options);
// The same on a world already set up (its session opened).
int playHeadless(eng::World& world, const RunOptions& options);
// Gives the world the screen of a headless run (--size, --density, else the default above),
// for the layout and for the ads, as a device of that shape would report it.
void applyHeadlessScreen(eng::World& world, const RunOptions& options);

// The start-up scene: the first name in the scene folder's build.json; empty when there is none.
std::string startupScene(const std::string& sceneDir);

// A run's one summary line: the scene, game seconds to the millisecond, frames, fixed steps,
// live objects, then the game's own fields (the current task and the objective on screen).
nlohmann::json runSummary(eng::World& world, std::int64_t frames);

}  // namespace tiptoe
