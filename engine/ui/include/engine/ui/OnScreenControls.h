// On-screen touch controls that feed the player's InputState.
// MoveStick: a virtual stick; dragging from where the finger went down sets the move axis
// (full deflection at `radius` canvas units), letting go centres it.
// LookPad: an area where dragging turns the view by `degreesPerPixel` per screen pixel.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerHandler.h"

namespace eng::ui {

class MoveStick : public Component, public IPointerHandler {
 public:
  float radius = 80;  // screen pixels for full deflection

  bool acceptsPointer() const override { return isActiveAndEnabled(); }
  bool touchOnly() const override { return true; }
  void onPointerDown(const PointerEvent& e) override { onDrag(e); }
  void onDrag(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void OnDisable() override;

  static void Bind(TypeBuilder<MoveStick>& t) { t.field("radius", &MoveStick::radius, "screen pixels for full deflection"); }
};

class LookPad : public Component, public IPointerHandler {
 public:
  float degreesPerPixel = 0.2f;

  bool acceptsPointer() const override { return isActiveAndEnabled(); }
  bool touchOnly() const override { return true; }
  void onDrag(const PointerEvent& e) override;

  static void Bind(TypeBuilder<LookPad>& t) { t.field("degreesPerPixel", &LookPad::degreesPerPixel, "degrees of turn per screen pixel dragged"); }
};

}  // namespace eng::ui
