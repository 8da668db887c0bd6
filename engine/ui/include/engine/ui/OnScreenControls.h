// On-screen touch controls that feed the player's InputState.
// MoveStick: a virtual stick; dragging from where the finger went down sets the move axis
// (full deflection `radius` millimetres away), letting go centres it.
// LookPad: an area where dragging turns the view by `degreesPerMillimetre` for each
// millimetre the finger moves. Both measure on the glass through the screen's density, so a
// thumb's drag does the same on every phone.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerHandler.h"

namespace eng::ui {

class MoveStick : public Component, public IPointerHandler {
 public:
  float radius = 8;  // millimetres of drag for full deflection

  bool acceptsPointer() const override { return isActiveAndEnabled(); }
  bool touchOnly() const override { return true; }
  void onPointerDown(const PointerEvent& e) override { onDrag(e); }
  void onDrag(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void OnDisable() override;

  static void Bind(TypeBuilder<MoveStick>& t) {
    t.field("radius", &MoveStick::radius, "millimetres of drag for full deflection").range(0.5, 100);
  }
};

class LookPad : public Component, public IPointerHandler {
 public:
  float degreesPerMillimetre = 3.8f;

  bool acceptsPointer() const override { return isActiveAndEnabled(); }
  bool touchOnly() const override { return true; }
  void onDrag(const PointerEvent& e) override;

  static void Bind(TypeBuilder<LookPad>& t) {
    t.field("degreesPerMillimetre", &LookPad::degreesPerMillimetre, "degrees of turn per millimetre dragged");
  }
};

}  // namespace eng::ui
