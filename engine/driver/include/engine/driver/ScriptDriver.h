// ScriptDriver: plays a hand-written script of timed steps against a live World and answers
// its queries with one JSON line each. The headless runner (`tiptoe --drive FILE`) and the
// end-to-end tests use it; it goes through the same paths as a player: InputState for walking,
// looking and keys, UiInput hit-testing for taps. The script format is in tests/drive/README.md.
//
// Two ways to run it:
//   - run(): on the world's own ManualClock, one fixed step per frame, until the script ends;
//   - beforeFrame(): once before each World::tick, for a host that owns the frame loop.
// Structural errors (unknown step kinds or keys, wrong value types) are found by load(); names
// (object paths, query names) are resolved when their step runs.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace eng {

class World;
class KeyValueStore;
struct DriveScript;

using Json = nlohmann::json;

struct DriverSettings {
  // A walk point counts as reached within this horizontal distance, metres.
  float arriveDistance = 0.2f;
  // A game-time wait or walk fails when game time has not moved for this many real seconds
  // (time scale 0 with nothing to restore it). A step's own "timeout" replaces it for waits.
  double stallSeconds = 60;
  // Real seconds per frame for run(); 0 uses the world's fixed step.
  double frameSeconds = 0;
  // No step runs longer than this many real seconds (a day, the longest wait a script may
  // ask): a game-time wait at a time scale near 0 fails then (exit 1) instead of running on
  // for days of frames.
  double maxStepSeconds = 86400;
  // The store that key queries read; null reads Prefs::store() at query time.
  KeyValueStore* store = nullptr;
  // Receives each answer line (no newline); null writes it to stdout and flushes.
  std::function<void(const std::string& line)> output;
};

enum class DriveState { Running, Finished, Failed };

// Why a run stopped early. exitStatus is 2 when the script is at fault (a malformed step, a
// name that does not exist, an unknown query) and 1 when the game did not do what the script
// waited for (a walk or wait that timed out).
struct DriveFailure {
  int step = 0;  // 1-based; 0 for the script as a whole
  std::string message;
  int exitStatus = 2;
};

class ScriptDriver {
 public:
  // A named query: gets the whole query step (its extra keys are the arguments) and answers
  // with JSON. An object answer's keys go into the printed line; any other value goes under
  // "value". A failure fails the run like a missing name does.
  using QueryFn = std::function<Result<Json>(const Json& args)>;

  explicit ScriptDriver(World& world, DriverSettings settings = {});
  ~ScriptDriver();
  ScriptDriver(const ScriptDriver&) = delete;
  ScriptDriver& operator=(const ScriptDriver&) = delete;

  // Parses and checks a script: a JSON array of steps, or one step object per line.
  // `file` names it in errors. Replaces any script loaded before and rewinds.
  Status load(std::string_view text, std::string_view file = "script");
  Status loadFile(const std::string& path);

  // Runs the steps that are due and sets this frame's input. Call once before each tick.
  DriveState beforeFrame();
  // Ticks the world on its ManualClock until the script finishes or fails.
  DriveState run();

  DriveState state() const { return state_; }
  const DriveFailure& failure() const { return failure_; }
  // The step about to run or running, 1-based.
  int currentStep() const { return static_cast<int>(cursor_) + 1; }

  // Named queries, process-wide, registered by the game and the ads package at start-up.
  // `members` are the arguments the query takes; a script step that gives it any other
  // (besides "query", "label" and "comment") is refused when the script loads, as a typo
  // that would otherwise do nothing. Adding a built-in name ("object", "widget", "key",
  // "log") is refused and returns false; adding an existing name replaces it.
  static bool addQuery(std::string name, QueryFn fn, std::vector<std::string> members = {});
  static void removeQuery(std::string_view name);

 private:
  struct Active;
  struct Rig;
  enum class Progress { Done, Waiting, Failed };

  Progress advance();
  Progress fail(std::string message, int exitStatus = 2);
  Progress waitGame();
  Progress waitReal();
  Progress walk();
  Progress aim();
  Progress teleport();
  Progress tap();
  Progress key();
  Progress type();
  Progress setup();
  Progress query();
  bool stalled(double limit);
  std::string stallMessage() const;
  Result<Rig> rig();
  void finishInput();

  World& world_;
  DriverSettings settings_;
  std::unique_ptr<DriveScript> script_;
  std::unique_ptr<Active> active_;
  std::size_t cursor_ = 0;
  DriveState state_ = DriveState::Finished;
  DriveFailure failure_;
  std::string playerPath_, cameraPath_;
  struct LogTap;
  std::unique_ptr<LogTap> log_;
};

}  // namespace eng
