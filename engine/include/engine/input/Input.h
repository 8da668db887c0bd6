// InputState: the player's control input for this frame, written by the input sources (the
// on-screen controls, keyboard and mouse, a gamepad, the scripted-play driver) and read by
// the character controller. Look deltas are consumed each frame; axes and held keys persist.
#pragma once
#include <set>
#include <string>

#include "engine/core/World.h"
#include "engine/math/Vector3.h"

namespace eng {

class InputState : public WorldService {
 public:
  Vector2 move;          // x: strafe right, y: forward; each -1..1
  Vector2 look;          // degrees this frame: x yaw right, y pitch up (before sensitivity)
  bool sprint = false;

  void pressKey(const std::string& key) { held_.insert(key); down_.insert(key); }
  void releaseKey(const std::string& key) {
    held_.erase(key);
    up_.insert(key);
  }
  bool key(const std::string& k) const { return held_.count(k) != 0; }
  bool keyDown(const std::string& k) const { return down_.count(k) != 0; }
  bool keyUp(const std::string& k) const { return up_.count(k) != 0; }

  // The world's input, added on first use.
  static InputState& of(World& world);

  void endOfFrame(World&) override {
    look = {};
    down_.clear();
    up_.clear();
  }

 private:
  std::set<std::string> held_, down_, up_;
};

}  // namespace eng
