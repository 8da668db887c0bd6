// InputState: the player's control input for this frame, written by the input sources (the
// on-screen controls, keyboard and mouse, a gamepad, the scripted-play driver) and read by
// the character controller. Look deltas are consumed each frame; axes and held keys persist.
//
// Keys are named as printed on them ("E", "1", "Escape", "Mouse Left"; gamepad buttons as
// "Pad South", "Pad Start"...). An action ("Action", "Pause", "Back") is held while any key
// bound to it is held, so every source that presses "E" (the keyboard, a driver script)
// reaches the same action. The defaults are kDefaultBindings; bind() adds more.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Vector3.h"

namespace eng {

class InputState : public WorldService {
 public:
  static constexpr const char* kAction = "Action";  // the HUD's action button
  static constexpr const char* kBack = "Back";
  static constexpr const char* kPause = "Pause";

  Vector2 move;          // x: strafe right, y: forward; each -1..1
  Vector2 look;          // degrees this frame: x yaw right, y pitch up (before sensitivity)
  bool sprint = false;

  InputState();

  // `key` also presses `action` from now on. Binding a pair twice does nothing.
  void bind(const std::string& action, const std::string& key);
  // The keys bound to `action`, in the order bound.
  std::vector<std::string> keysOf(const std::string& action) const;

  void pressKey(const std::string& key);
  void releaseKey(const std::string& key);
  // Held now (by itself or, for an action, through a bound key).
  bool key(const std::string& k) const;
  // Went down or up this frame.
  bool keyDown(const std::string& k) const { return down_.count(k) != 0; }
  bool keyUp(const std::string& k) const { return up_.count(k) != 0; }
  // A press that went down this frame and that nothing has used yet. One press acts once: a
  // shortcut that opens a panel uses its key, so the panel's button with the same key (its
  // close) does not take the same press.
  bool keyDownUnused(const std::string& k) const { return keyDown(k) && used_.count(k) == 0; }
  void useKeyDown(const std::string& k) { used_.insert(k); }

  // A screen that needs the pointer (a full-screen ad, a menu over the game) asks for it
  // every frame it is up: the desktop mouse is then released from look capture and a click
  // goes to the UI. pointerWanted() reads the requests of the frame before (input is
  // routed before the frame's components run).
  // A panel that covers play being up (ui::WantsPointer) asks for it as well, from the
  // moment the panel comes up.
  void wantPointer() { pointerWantedNow_ = true; }
  bool pointerWanted() const { return pointerWanted_ || panelUp_; }

  // A panel that covers play is up (kept by the UI, ui::UiSystem): look and move do nothing.
  bool panelUp() const { return panelUp_; }
  void setPanelUp(bool up) { panelUp_ = up; }

  // Something looks around with this input (a first-person controller asks every frame it
  // runs). Only then does a click in the 3D view capture the desktop mouse: a splash or a
  // menu has no view to look around in, so every click there stays the UI's. Read like
  // pointerWanted(): the requests of the frame before.
  void wantLook() { lookWantedNow_ = true; }
  bool lookWanted() const { return lookWanted_; }

  // The world's input, added on first use.
  static InputState& of(World& world);

  void endOfFrame(World&) override {
    look = {};
    down_.clear();
    up_.clear();
    used_.clear();
    pointerWanted_ = pointerWantedNow_;
    pointerWantedNow_ = false;
    lookWanted_ = lookWantedNow_;
    lookWantedNow_ = false;
  }

 private:
  // The names a press of `key` changes: the key and the actions bound to it.
  std::vector<std::string> affected(const std::string& key) const;

  std::set<std::string> held_, down_, up_, used_;
  std::map<std::string, std::vector<std::string>> actionsOfKey_;
  std::map<std::string, std::vector<std::string>> keysOfAction_;
  bool pointerWanted_ = false, pointerWantedNow_ = false;
  bool lookWanted_ = false, lookWantedNow_ = false;
  bool panelUp_ = false;
};

// The engine's bindings: the action on E, the left mouse button (pressed only while the
// mouse is captured for look) and the gamepad's south button; pause on Escape and Start;
// back on the gamepad's east and back buttons and a phone's back button ("AC Back").
struct InputBinding {
  const char* action;
  const char* key;
};
inline constexpr InputBinding kDefaultBindings[] = {
    {InputState::kAction, "E"},        {InputState::kAction, "Mouse Left"}, {InputState::kAction, "Pad South"},
    {InputState::kPause, "Escape"},    {InputState::kPause, "Pad Start"},   {InputState::kBack, "Pad East"},
    {InputState::kBack, "Pad Back"},       {InputState::kBack, "AC Back"},
};

}  // namespace eng
