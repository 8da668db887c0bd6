// AutoPlayer: a bot that plays the loaded level to its escape through the player's own input
// paths. It never moves the child itself: it hands short scripts of walk, aim, tap and key
// steps to an eng::ScriptDriver (the same driver `--drive` uses), which writes the move and
// look input the FirstPersonController reads and taps through the UI's hit-testing.
//
// It is data-driven: what to do comes from the current task's outline targets and the
// components on them (an item to pick up, a fixture that wants an item in the hand, a door, the
// keypad handle, a zone to walk into). Paths come from the level's navigation mesh; before a
// stretch of path that a parent's view cone covers it waits, then tries a way round. Once per
// run it lets itself be caught (by the parent or the dog, at a task the seed picks), takes the
// mop from the mop zone for a rewarded ad, cleans every spot and goes on after the respawn.
// Where the parents hear it walks instead of running, but once runs where a parent will hear
// it, and goes on while he comes to look; in the dark it carries its torch while no parent
// is near and puts it out when one is.
//
// Everything counts frames and game time, never the wall clock, so a slow machine plays the
// same run.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "engine/math/Vector3.h"

namespace eng {
class World;
}

namespace Tamsel {

class Parent;

struct AutoplaySettings {
  std::uint64_t seed = 0;        // the bot's own choices: when and by whom it is caught, waits
  double gameSecondsLimit = 900; // game seconds before the run gives up as stuck
  bool getCaught = true;         // plan one catch → mop → respawn cycle
  enum class Catcher { Seeded, Dog, Parent };
  Catcher catcher = Catcher::Seeded;  // who catches the child; the seed picks by default
  int catchAtTask = -1;               // the task at which to be caught; -1: the seed picks
  // Receives each finished task's line (no newline); null writes it to stdout.
  std::function<void(const std::string& line)> output;
  // Receives each script the bot hands the driver, with the game time; for debugging a level.
  std::function<void(double t, const std::string& steps)> trace;
};

struct AutoplayResult {
  bool escaped = false;     // the complete panel is shown
  int stuckTask = -1;       // the task current when the limit passed (-1 when escaped)
  double seconds = 0;       // game time
  std::int64_t frames = 0;  // frames the bot played
  int catches = 0;          // punishments started
  int spotsCleaned = 0;     // dirty spots the bot mopped
  int heard = -1;           // noises a parent came to look for; -1 where the house has no ears
  std::vector<std::string> problems;  // warnings and errors written to the log during the run

  // The last line: escaped or not, game time, frames, catches, spots cleaned, (in a house
  // with ears) the noises heard, the seed.
  nlohmann::ordered_json summary(std::uint64_t seed) const;
};

// Would `parent`, standing and facing as it does now, see a child whose collider centre is at
// `point`? Its perception's own tests (sight sphere, at night the night's radius, horizontal
// cone, obstacle ray), each
// widened by `margin` metres (and the cone by the angle that margin makes at the sphere's rim),
// so that a bot keeps a little way clear.
bool parentWouldSee(const Parent& parent, eng::Vector3 point, float margin = 0);

// Loads `level` for a run. A level that carries no ad facade of its own is loaded after one
// frame of `startScene` (the start-up scene), as a player reaches it, so that the objects that
// scene keeps across loads (the ad controller, the game's ad facade) serve the level's offers.
eng::Status loadLevel(eng::World& world, const std::string& level, const std::string& startScene);

class AutoPlayer {
 public:
  explicit AutoPlayer(eng::World& world, AutoplaySettings settings = {});
  ~AutoPlayer();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  // Plays on the world's own ManualClock, one fixed step per frame, until the complete panel
  // shows or the limit passes. The level must be loaded.
  const AutoplayResult& run();
  // Decides and sets this frame's input; call once before each World tick. False once over.
  bool beforeFrame();
  const AutoplayResult& result() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Tamsel
