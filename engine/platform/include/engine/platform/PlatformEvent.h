// PlatformEvent: one window or input event, already in the engine's terms: positions in
// screen pixels with the origin at the lower-left and y up (as ui::Screen), stick axes with
// y up, keys by name. The SDL platform produces them; GameLoop and InputRouter consume them;
// tests make them by hand.
#pragma once
#include <string>

#include "engine/math/Vector3.h"

namespace eng {

enum class PlatformEventType {
  Quit,            // the window was closed or the system asked the app to end
  Resized,         // width, height: the new drawable size in pixels
  FocusLost,       // the window went to the background (or the app was suspended)
  FocusGained,
  KeyDown,         // key; repeat for auto-repeat
  KeyUp,
  TextInput,       // text: UTF-8 typed by the user
  MouseMotion,     // position; delta (pixels, y up), also while the mouse is captured
  MouseDown,       // button, position
  MouseUp,
  FingerDown,      // pointerId (1 and up), position
  FingerMove,
  FingerUp,
  PadAdded,        // pad
  PadRemoved,
  PadAxis,         // pad, axis, value
  PadButtonDown,   // pad, padButton
  PadButtonUp,
  LowMemory,       // the system is short of memory (a phone's low-memory warning)
};

enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
// A, B, X, Y are the south, east, west and north face buttons (Xbox names).
enum class PadButton {
  A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, LeftStick, RightStick,
  DpadUp, DpadDown, DpadLeft, DpadRight, Other
};

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

struct PlatformEvent {
  PlatformEventType type = PlatformEventType::Quit;
  // Keys are named as printed on them: "W", "A", "Left Shift", "Space", "Escape", "F11",
  // "Return", "Backspace", "Up"... (SDL's key names).
  std::string key;
  bool repeat = false;
  std::string text;
  MouseButton button = MouseButton::Left;
  int pointerId = 0;  // fingers count from 1; the mouse is 0
  Vector2 position;   // screen pixels, origin lower-left, y up
  Vector2 delta;      // pixels, y up
  int width = 0, height = 0;
  int pad = 0;        // which game controller
  PadAxis axis = PadAxis::LeftX;
  float value = 0;    // sticks -1..1 (y up), triggers 0..1
  PadButton padButton = PadButton::Other;
};

}  // namespace eng
