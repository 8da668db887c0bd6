// MenuNavigator: menus without a touch screen. The stick, the d-pad, the arrow keys (and
// W/A/S/D) move a focus between the widgets under this object; the confirm key (the
// "Action" binding: E or a gamepad's south button; or Return or Space) presses the focused
// one, as a tap would. On a
// focused slider, left and right change its value instead. `focusMark` (a frame drawn over
// everything in this canvas, taking no taps) is laid over the focused widget.
//
// Only widgets a tap at their centre would reach can take the focus, so a panel laid over a
// page keeps the focus to itself. Nothing has the focus until the first move or confirm; a
// widget that goes away drops it, and the next move starts from the top-left widget again.
// Runs in real time, so menus over a paused game work too.
//
// While a panel that covers play is up (WantsPointer), the focus stays inside the topmost
// one: a navigator whose tree holds that panel moves among its widgets only, and the others
// rest. With `panelsOnly` (a HUD's navigator) it moves the focus only while a panel is up, so
// in play the keys and the stick stay the child's.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

class MenuNavigator : public Component {
 public:
  Ref<GameObject> focusMark;  // laid over the focused widget; hidden while none is (built when empty)
  float markPadding = 8;      // canvas units the mark stands out around the widget
  float repeatDelay = 0.4f;   // real seconds a held direction waits before repeating
  float repeatEvery = 0.15f;  // real seconds between repeats after that
  bool panelsOnly = false;    // only while a panel that covers play is up

  // Without a focusMark from the scene, builds a plain one (a frame in its own canvas, drawn
  // above the panels it marks).
  void Start() override;
  void Update() override;
  void LateUpdate() override { placeMark(); }

  // The widgets that may take the focus now, top-left first.
  std::vector<Selectable*> candidates() const;
  Selectable* focused() const { return focused_.get(); }
  // Gives the focus to `s` (null clears it).
  void focus(Selectable* s);
  // Moves the focus one step in `dir` (x right, y up); true when it moved.
  bool move(Vector2 dir);
  // Presses the focused widget.
  void confirm();

  static void Bind(TypeBuilder<MenuNavigator>& t);

 private:
  Vector2 readDirection();
  void placeMark();

  Ref<Selectable> focused_;
  Vector2 heldDir_;
  float heldFor_ = 0;
  float nextRepeat_ = 0;
};

}  // namespace eng::ui
