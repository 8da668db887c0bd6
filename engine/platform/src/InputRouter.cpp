#include "engine/platform/InputRouter.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

// Rescales a stick so the dead zone reads 0 and full deflection 1.
Vector2 deadZone(Vector2 v, float zone) {
  const float len = v.length();
  if (len <= zone) return {};
  const float k = std::fmin(1.0f, (len - zone) / (1 - zone)) / len;
  return v * k;
}

}  // namespace

InputRouter::InputRouter(World& world, Window* window, InputTuning tuning)
    : world_(world),
      window_(window),
      tuning_(tuning),
      controls_(ControlSettings::load()),
      state_(InputState::of(world)),
      ui_(ui::UiSystem::of(world).input()) {}

bool InputRouter::typing() const { return ui_.focused() != nullptr; }

void InputRouter::press(const std::string& key) {
  if (held_.insert(key).second) state_.pressKey(key);
}

void InputRouter::release(std::string key) {
  if (held_.erase(key)) state_.releaseKey(key);
}

void InputRouter::captureMouse(bool on) {
  if (window_) window_->setMouseCaptured(on);
  captured_ = window_ ? window_->mouseCaptured() : on;
  if (!captured_) release(kActionKey);
}

void InputRouter::handle(const PlatformEvent& e) {
  using T = PlatformEventType;
  switch (e.type) {
    case T::KeyDown:
      if (e.repeat) return;
      if (e.key == "Escape" && captured_) {
        captureMouse(false);
        return;
      }
      if (typing()) {
        if (e.key == "Backspace") ui_.backspace();
        else if (e.key == "Return" || e.key == "Escape") ui_.clearFocus();
        return;
      }
      press(e.key);
      if (e.key == "E") press(kActionKey);
      return;
    case T::KeyUp:
      release(e.key);
      if (e.key == "E" && !(captured_ && held("Mouse Left"))) release(kActionKey);
      return;
    case T::TextInput:
      ui_.typeText(e.text);
      return;
    case T::MouseDown:
      if (captured_) {
        if (e.button == MouseButton::Left) {
          press("Mouse Left");
          press(kActionKey);
        }
        return;
      }
      if (e.button != MouseButton::Left) return;
      if (ui_.raycast(e.position).object || !tuning_.captureMouseOnClick || state_.pointerWanted()) {
        ui_.pointerDown(0, e.position);
        mouseOnUi_ = true;
      } else {
        ui_.clearFocus();
        captureMouse(true);
      }
      return;
    case T::MouseMotion:
      if (captured_) {
        const float k = tuning_.mouseDegreesPerPixel;
        state_.look.x += e.delta.x * k * controls_.lookSensitivityX;
        state_.look.y += e.delta.y * k * controls_.lookSensitivityY * (controls_.invertY ? -1.0f : 1.0f);
      } else if (mouseOnUi_) {
        ui_.pointerMove(0, e.position);
      }
      return;
    case T::MouseUp:
      if (e.button != MouseButton::Left) return;
      if (captured_) {
        release("Mouse Left");
        if (!held("E")) release(kActionKey);
        return;
      }
      if (mouseOnUi_) {
        mouseOnUi_ = false;
        ui_.pointerUp(0, e.position);
      }
      return;
    case T::FingerDown:
      fingers_.insert(e.pointerId);
      ui_.pointerDown(e.pointerId, e.position);
      return;
    case T::FingerMove:
      if (fingers_.count(e.pointerId)) ui_.pointerMove(e.pointerId, e.position);
      return;
    case T::FingerUp:
      if (fingers_.erase(e.pointerId)) ui_.pointerUp(e.pointerId, e.position);
      return;
    case T::PadAxis:
      switch (e.axis) {
        case PadAxis::LeftX: leftStick_.x = e.value; break;
        case PadAxis::LeftY: leftStick_.y = e.value; break;
        case PadAxis::RightX: rightStick_.x = e.value; break;
        case PadAxis::RightY: rightStick_.y = e.value; break;
        case PadAxis::LeftTrigger: leftTrigger_ = e.value; break;
        case PadAxis::RightTrigger: break;
      }
      return;
    case T::PadButtonDown:
    case T::PadButtonUp: {
      const bool down = e.type == T::PadButtonDown;
      const char* key = e.padButton == PadButton::A ? kActionKey
                        : e.padButton == PadButton::B ? kBackKey
                        : e.padButton == PadButton::Start ? kPauseKey
                                                          : nullptr;
      if (key) down ? press(key) : release(key);
      if (e.padButton == PadButton::LeftShoulder) padSprint_ = down;
      return;
    }
    case T::PadRemoved:
      leftStick_ = rightStick_ = {};
      leftTrigger_ = 0;
      padSprint_ = false;
      release(kActionKey);
      release(kBackKey);
      release(kPauseKey);
      return;
    default:
      return;
  }
}

void InputRouter::update(float dt) {
  if (captured_ && state_.pointerWanted()) captureMouse(false);
  // Movement: a deflected stick wins over the keyboard.
  const Vector2 moveStick = deadZone(controls_.leftHanded ? rightStick_ : leftStick_, tuning_.stickDeadZone);
  const Vector2 lookStick = deadZone(controls_.leftHanded ? leftStick_ : rightStick_, tuning_.stickDeadZone);
  Vector2 move = moveStick;
  if (move.x == 0 && move.y == 0 && !typing()) {
    move.x = static_cast<float>((held("D") || held("Right")) - (held("A") || held("Left")));
    move.y = static_cast<float>((held("W") || held("Up")) - (held("S") || held("Down")));
    if (move.x != 0 && move.y != 0) move = move * 0.70710678f;
  }
  if (!(move == lastMove_)) {
    state_.move = move;
    lastMove_ = move;
  }
  const bool sprint = held("Left Shift") || held("Right Shift") || padSprint_ || leftTrigger_ > 0.5f;
  if (sprint != lastSprint_) {
    state_.sprint = sprint;
    lastSprint_ = sprint;
  }
  if (dt > 0 && (lookStick.x != 0 || lookStick.y != 0)) {
    const float k = tuning_.stickDegreesPerSecond * dt;
    state_.look.x += lookStick.x * k * controls_.lookSensitivityX;
    state_.look.y += lookStick.y * k * controls_.lookSensitivityY * (controls_.invertY ? -1.0f : 1.0f);
  }
}

void InputRouter::releaseAll() {
  while (!held_.empty()) release(*held_.begin());
  for (int id : fingers_) ui_.pointerCancel(id);
  fingers_.clear();
  if (mouseOnUi_) ui_.pointerCancel(0);
  mouseOnUi_ = false;
  leftStick_ = rightStick_ = {};
  leftTrigger_ = 0;
  padSprint_ = false;
  if (captured_) captureMouse(false);
}

}  // namespace eng
