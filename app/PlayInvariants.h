// The invariants a random or faulted run of the game must keep, checked after every frame
// (the monkey, app/Monkey.h, and the bot under faults, app/Autoplay.h):
//   - the current task's number never falls, except across a scene load (a restart);
//   - an item in an inventory slot sits in the hand, never in the world, and in one slot only;
//   - the time scale is not left at 0 (kStillFrames frames in a row) while nothing holds the
//     game still: no panel or full-screen ad asking for the pointer, no ad-loading panel, no
//     rating panel.
#pragma once
#include <optional>
#include <string>

namespace eng {
class World;
}

namespace tiptoe {

constexpr int kStillFrames = 250;  // 5 s at the 50 Hz fixed step

// Each check returns what broke, or nothing.
class Invariants {
 public:
  explicit Invariants(eng::World& world) : world_(world) {}
  // A scene load: the next task number read is the new start, not a fall.
  void sceneLoaded() { loaded_ = true; }
  std::optional<std::string> check();

  int highestTask = -1;
  int mostItemsHeld = 0;

 private:
  std::optional<std::string> task();
  std::optional<std::string> items();
  std::optional<std::string> timeScale();
  bool holdsStill() const;

  eng::World& world_;
  bool loaded_ = true;
  int last_ = -1;
  int stillFrames_ = 0;
};

}  // namespace tiptoe
