/*
 * Turns pointer drags into the world's shared InputState: one widget sets the move axis, the other
 * adds to the look.
 */
#include "engine/ui/OnScreenControls.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/PlayerControls.h"

namespace eng::ui {

void MoveStick::onDrag(const PointerEvent& e) {
  Vector2 d = e.position - e.pressPosition;
  float r = std::max(radius, 1.0f);
  Vector2 axis{d.x / r, d.y / r};
  float len = axis.length();
  // Capped to length 1 with its direction kept: (1.2, 1.6) becomes (0.6, 0.8).
  if (len > 1) axis = axis * (1.0f / len);
  InputState::of(world()).move = axis;
}

void MoveStick::onPointerUp(const PointerEvent&) { InputState::of(world()).move = {}; }

// UiInput sends no up to a disabled handler, so without this the last axis would stay set.
void MoveStick::OnDisable() {
  if (auto* in = world().service<InputState>()) in->move = {};
}

void LookPad::onDrag(const PointerEvent& e) {
  auto& in = InputState::of(world());
  const auto& c = PlayerControls::of(world());
  in.look = in.look + Vector2{c.yaw(e.delta.x * degreesPerPixel), c.pitch(e.delta.y * degreesPerPixel)};
}

}  // namespace eng::ui
