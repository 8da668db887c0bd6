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

  // A screen that needs the pointer (a full-screen ad, a menu over the game) asks for it
  // every frame it is up: the desktop mouse is then released from look capture and a click
  // goes to the UI. pointerWanted() reads the requests of the frame before (input is
  // routed before the frame's components run).
  void wantPointer() { pointerWantedNow_ = true; }
  bool pointerWanted() const { return pointerWanted_; }

  // The world's input, added on first use.
  static InputState& of(World& world);

  void endOfFrame(World&) override {
    look = {};
    down_.clear();
    up_.clear();
    pointerWanted_ = pointerWantedNow_;
    pointerWantedNow_ = false;
  }

 private:
  std::set<std::string> held_, down_, up_;
  bool pointerWanted_ = false, pointerWantedNow_ = false;
};

}  // namespace eng
