/*
 * Turns platform events into the game's input state. handle() takes events as they arrive: keys
 * edit a focused text field or join the pad buttons in held_, pointers go to the UI or, with the
 * mouse captured, into look, and stick positions are stored. update() then runs once a frame and
 * works out move, sprint and stick look from what is stored. Keyboard, mouse and pad share held_,
 * and releaseAll() empties it along with the other stored input.
 */
#include "engine/platform/InputRouter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/PlayerControls.h"
#include "engine/platform/Window.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WantsPointer.h"

namespace eng {

namespace {

// Rescales a stick so the dead zone reads 0 and full deflection 1.
Vector2 deadZone(Vector2 v, float zone) {
  const float len = v.length();
  if (len <= zone) return {};
  // With a zone of 0.2, a length of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5 in the same direction;
  // fmin holds diagonals that read past 1 to length 1.
  const float k = std::fmin(1.0f, (len - zone) / (1 - zone)) / len;
  return v * k;
}

}  // namespace

// The PadRemoved case finds a controller's held buttons by the "Pad " prefix, so a new name needs
// it too. A null result means the button is not passed on as a key.
const char* padButtonName(PadButton b) {
  switch (b) {
    case PadButton::A: return "Pad South";
    case PadButton::B: return "Pad East";
    case PadButton::X: return "Pad West";
    case PadButton::Y: return "Pad North";
    case PadButton::Back: return "Pad Back";
    case PadButton::Start: return "Pad Start";
    case PadButton::LeftShoulder: return "Pad Left Shoulder";
    case PadButton::RightShoulder: return "Pad Right Shoulder";
    case PadButton::LeftStick: return "Pad Left Stick";
    case PadButton::RightStick: return "Pad Right Stick";
    case PadButton::DpadUp: return "Pad Up";
    case PadButton::DpadDown: return "Pad Down";
    case PadButton::DpadLeft: return "Pad Left";
    case PadButton::DpadRight: return "Pad Right";
    case PadButton::Other: return nullptr;
  }
  return nullptr;
}

InputRouter::InputRouter(World& world, Window* window, InputTuning tuning)
    : world_(world),
      window_(window),
      tuning_(tuning),
      controls_(ControlSettings::from(ControlSettings::inForce(world))),
      state_(InputState::of(world)),
      ui_(ui::UiSystem::of(world).input()),
      controlsSeen_(ControlSettings::inForce(world).revision) {}

bool InputRouter::typing() const { return ui_.focused() != nullptr; }

void InputRouter::press(const std::string& key) {
  // A name already held is not pressed again, so a key that arrives twice reaches state_ once.
  if (held_.insert(key).second) state_.pressKey(key);
}

// The key is taken by value because releaseAll() passes an element of held_ itself, which erase()
// destroys before releaseKey() reads the name.
void InputRouter::release(std::string key) {
  if (held_.erase(key)) state_.releaseKey(key);
}

void InputRouter::captureMouse(bool on) {
  const bool was = captured_;
  if (window_) window_->setMouseCaptured(on);
  // The window may refuse, so its own answer is kept; with no window the request counts as
  // granted.
  captured_ = window_ ? window_->mouseCaptured() : on;
  // The coming mouse-up will no longer take the captured branch, so the button would stay held if
  // it were not let go here.
  if (!captured_) release(kMouseLeft);
  if (tuning_.trace && was != captured_) tuning_.trace(captured_ ? "capture on" : "capture off");
}

void InputRouter::traceChanges() {
  if (!tuning_.trace) return;
  const ui::WantsPointer* top = ui::UiSystem::of(world_).topPanel();
  std::string panel = top ? top->gameObject().path() : "none";
  if (panel != tracedPanel_) tuning_.trace("panel " + (tracedPanel_ = std::move(panel)));
  const ui::InputField* field = ui_.focused();
  std::string focus = field ? field->gameObject().path() : "none";
  if (focus != tracedFocus_) tuning_.trace("focus " + (tracedFocus_ = std::move(focus)));
}

bool InputRouter::clickCaptures(Vector2 at) const {
  // Only a world with something to look around in takes the mouse: in a splash or a menu a
  // click on bare background is just a miss, and the next click must still reach the UI.
  if (!tuning_.captureMouseOnClick || state_.pointerWanted() || !state_.lookWanted()) return false;
  // The stick and the look pad are for fingers: the mouse looks by capture instead.
  const ui::UiHit hit = ui_.raycast(at);
  return !hit.object || (hit.handler && hit.handler->touchOnly());
}

void InputRouter::handle(const PlatformEvent& e) {
  using T = PlatformEventType;
  // A panel came up since the last event (a key or a click opened it): it gets the mouse.
  if (captured_ && state_.pointerWanted()) captureMouse(false);
  switch (e.type) {
    case T::KeyDown:
      if (e.repeat) return;
      // Escape lets the mouse go and is passed on: in play it also opens the pause panel.
      if (e.key == "Escape" && captured_) captureMouse(false);
      // Typing: the keys edit the field (the characters come as text input), none reaches play.
      if (typing()) {
        ui_.editKey(e.key);
        return;
      }
      press(e.key);
      return;
    case T::KeyUp:
      // Not gated by typing(): a key held when a field took the focus must still come up. One that
      // only edited the field is not in held_, so nothing happens.
      release(e.key);
      return;
    case T::TextInput:
      ui_.typeText(e.text);
      return;
    case T::MouseDown:
      if (captured_) {
        if (e.button == MouseButton::Left) press(kMouseLeft);
        return;
      }
      if (e.button != MouseButton::Left) return;
      if (clickCaptures(e.position)) {
        // A field left focused would keep typing() true and swallow the movement keys during mouse
        // look.
        ui_.clearFocus();
        captureMouse(true);
      } else {
        ui_.pointerDown(0, e.position);
        mouseOnUi_ = true;
      }
      return;
    case T::MouseMotion:
      if (captured_) {
        const float k = tuning_.mouseDegreesPerPixel;
        state_.look.x += e.delta.x * k * controls_.lookSensitivityX;
        state_.look.y += e.delta.y * k * controls_.lookSensitivityY * (controls_.invertY ? -1.0f : 1.0f);
      } else if (mouseOnUi_) {
        // Pointer 0 is the mouse. Its moves are sent only between a press on the UI and the
        // release, so plain hovering is not forwarded.
        ui_.pointerMove(0, e.position);
      }
      return;
    case T::MouseUp:
      if (e.button != MouseButton::Left) return;
      if (captured_) {
        release(kMouseLeft);
        return;
      }
      if (mouseOnUi_) {
        mouseOnUi_ = false;
        auto* h = ui_.pointerUp(0, e.position);
        if (auto* c = dynamic_cast<Component*>(h); c && tuning_.trace) tuning_.trace("click " + c->gameObject().path());
      }
      return;
    case T::FingerDown:
      fingers_.insert(e.pointerId);
      ui_.pointerDown(e.pointerId, e.position);
      return;
    case T::FingerMove:
      // A finger dropped by releaseAll() is no longer in fingers_, so its later moves and its lift
      // are ignored.
      if (fingers_.count(e.pointerId)) ui_.pointerMove(e.pointerId, e.position);
      return;
    case T::FingerUp:
      if (fingers_.erase(e.pointerId)) {
        auto* h = ui_.pointerUp(e.pointerId, e.position);
        if (auto* c = dynamic_cast<Component*>(h); c && tuning_.trace) tuning_.trace("click " + c->gameObject().path());
      }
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
      if (const char* key = padButtonName(e.padButton)) down ? press(key) : release(key);
      if (e.padButton == PadButton::LeftStick) padSprint_ = down;
      return;
    }
    case T::PadRemoved:
      // No further axis events will bring the sticks back to centre, so their last values would
      // keep the player moving.
      leftStick_ = rightStick_ = {};
      leftTrigger_ = 0;
      padSprint_ = false;
      for (auto it = held_.begin(); it != held_.end();) {
        // The name is copied and the iterator moved on first, since release() erases this element.
        const std::string k = *it++;
        if (k.rfind("Pad ", 0) == 0) release(k);
      }
      return;
    default:
      return;
  }
}

void InputRouter::update(float dt) {
  if (auto* pc = world_.service<PlayerControls>(); pc && pc->revision != controlsSeen_) {
    controlsSeen_ = pc->revision;
    controls_ = ControlSettings::from(*pc);
  }
  if (captured_ && state_.pointerWanted()) captureMouse(false);
  traceChanges();
  // Text input (a phone's on-screen keyboard, a desktop's input method) is on while a field
  // has the focus.
  if (typing() != textInput_) {
    textInput_ = typing();
    if (window_) window_->setTextInput(textInput_);
  }
  // Movement: a deflected stick wins over the keyboard.
  const Vector2 moveStick = deadZone(controls_.leftHanded ? rightStick_ : leftStick_, tuning_.stickDeadZone);
  const Vector2 lookStick = deadZone(controls_.leftHanded ? leftStick_ : rightStick_, tuning_.stickDeadZone);
  Vector2 move = moveStick;
  // The keyboard counts only when the stick reads exactly zero, which the dead zone gives at rest.
  // While a field has the focus, keys still held give no movement.
  if (move.x == 0 && move.y == 0 && !typing()) {
    move.x = static_cast<float>((held("D") || held("Right")) - (held("A") || held("Left")));
    move.y = static_cast<float>((held("W") || held("Up")) - (held("S") || held("Down")));
    // W and D give (1, 1), length 1.41; scaling makes it (0.707, 0.707), so a diagonal is no
    // faster.
    if (move.x != 0 && move.y != 0) move = move * 0.70710678f;
  }
  // Written only on a change, so a move put into state_ from elsewhere is not overwritten each
  // frame by an idle stick and keyboard.
  if (!(move == lastMove_)) {
    state_.move = move;
    lastMove_ = move;
  }
  const bool sprint = held("Left Shift") || held("Right Shift") || padSprint_ || leftTrigger_ > 0.5f;
  if (sprint != lastSprint_) {
    state_.sprint = sprint;
    lastSprint_ = sprint;
  }
  if (dt > 0 && !state_.panelUp() && (lookStick.x != 0 || lookStick.y != 0)) {
    // A stick gives a rate, so unlike mouse pixels it is scaled by dt: half deflection at 120
    // degrees per second over 0.02 s adds 1.2 degrees at sensitivity 1.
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
  // The zeroed sticks reach state_ at the next update(), when the move differs from lastMove_.
  leftStick_ = rightStick_ = {};
  leftTrigger_ = 0;
  padSprint_ = false;
  if (captured_) captureMouse(false);
}

}  // namespace eng
