// InputRouter: turns platform input events into the World's input: keyboard, mouse and
// gamepad into InputState (movement, look, sprint, keys), touches and mouse clicks into
// UiInput (through its hit-testing). The game loop feeds it every event and calls update()
// once a frame before the World ticks.
//
// Desktop: W/A/S/D or the arrow keys move, Shift sprints. A click in the 3D view captures the
// mouse for look wherever it lands, on the touch-only stick and look pad too, unless it hits
// a HUD widget; only a world that looks around (InputState::lookWanted) has a 3D view, so a
// splash or a menu never captures. Escape releases it (and is passed on, for the pause), and
// so does a panel that covers play or a screen that asks for the pointer
// (InputState::pointerWanted), at once; the mouse stays free until the next click in the 3D
// view after the last one closes. While captured, the left button is
// pressed as "Mouse Left". Every key is pressed into InputState by name (PlatformEvent.h),
// and InputState's bindings turn names into actions ("E" and "Mouse Left" into "Action").
// Gamepad: left stick moves, right stick looks (swapped when left-handed), the buttons are
// pressed as "Pad South", "Pad East", "Pad Start", "Pad Left Shoulder"... (padButtonName);
// the left trigger or a left-stick click sprints.
// Look is degrees after the player's ControlSettings (sensitivity, invert-Y), followed from
// the world's PlayerControls whenever the settings menu changes them; the
// FirstPersonController's own sensitivity fields multiply on top.
// Movement and sprint are written only when this router's value changes, so an on-screen
// stick (a UI handler writing InputState) is not overwritten while the keyboard is idle.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/ControlSettings.h"
#include "engine/platform/PlatformEvent.h"

namespace eng {

class Window;
namespace ui {
class UiInput;
}

struct InputTuning {
  float mouseDegreesPerPixel = 0.12f;  // look per pixel of captured mouse motion
  float stickDegreesPerSecond = 150;   // look speed at full right-stick deflection
  float stickDeadZone = 0.18f;         // stick deflection (0..1) read as none
  bool captureMouseOnClick = true;     // desktop mouse look; off for touch-only play
  // Gets one line per thing the player's input did, for tools that drive a real window and
  // must know each click landed: "click PATH" (a UI click and the object that took it),
  // "capture on" / "capture off", "panel PATH" / "panel none" (the topmost panel that covers
  // play, as it changes), "focus PATH" / "focus none" (the text field with the keyboard).
  std::function<void(const std::string&)> trace;
};

// The key name a gamepad button is pressed as; null for an unnamed button.
const char* padButtonName(PadButton b);

class InputRouter {
 public:
  static constexpr const char* kActionKey = InputState::kAction;
  static constexpr const char* kBackKey = InputState::kBack;
  static constexpr const char* kPauseKey = InputState::kPause;
  static constexpr const char* kMouseLeft = "Mouse Left";  // the left button while captured

  // `window` (may be null) is asked to capture and release the mouse.
  InputRouter(World& world, Window* window, InputTuning tuning = {});

  const ControlSettings& controls() const { return controls_; }
  void setControls(const ControlSettings& c) { controls_ = c; }

  void handle(const PlatformEvent& e);
  // Held keys and sticks into InputState; stick look over `dt` real seconds.
  void update(float dt);
  // Lets go of every key, pointer and the mouse (the window lost focus).
  void releaseAll();

 private:
  void press(const std::string& key);
  void release(std::string key);  // by value: callers pass elements of held_
  bool held(const char* key) const { return held_.count(key) != 0; }
  bool typing() const;
  void captureMouse(bool on);
  // Traces the topmost panel and the focused field when they changed (InputTuning::trace).
  void traceChanges();
  // A left click at `at` (not captured) takes the mouse for look rather than going to the UI.
  bool clickCaptures(Vector2 at) const;

  World& world_;
  Window* window_;
  InputTuning tuning_;
  ControlSettings controls_;
  InputState& state_;
  ui::UiInput& ui_;
  std::set<std::string> held_;   // keys this router pressed into InputState
  std::set<int> fingers_;        // pointers this router has down in UiInput
  bool mouseOnUi_ = false;       // the mouse button went down on the UI
  bool captured_ = false;
  bool textInput_ = false;  // the window's text input is on
  std::string tracedPanel_ = "none", tracedFocus_ = "none";  // last traced, for the changes
  Vector2 leftStick_, rightStick_;
  float leftTrigger_ = 0;
  bool padSprint_ = false;
  Vector2 lastMove_;
  bool lastSprint_ = false;
  std::uint64_t controlsSeen_ = 0;  // PlayerControls revision last copied into controls_
};

}  // namespace eng
