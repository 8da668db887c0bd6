/*
 * Turns drags on two touch widgets into shared input: MoveStick overwrites the move axis from the
 * offset since the press, while LookPad adds each event's delta to the look. Both convert pixels
 * through the screen's density, so input follows physical finger travel.
 */
#include "engine/ui/OnScreenControls.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/PlayerControls.h"
#include "engine/ui/PhysicalSize.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {

namespace {
// A screen without a density reads as the baseline one (160 pixels an inch).
float pixelsPerMillimetre(World& world) {
  return PhysicalSize::pixelsPerMillimetre(std::max(UiSystem::of(world).screen().density, 0.1f));
}
}  // namespace

void MoveStick::onDrag(const PointerEvent& e) {
  Vector2 d = e.position - e.pressPosition;
  float r = std::max(radius * pixelsPerMillimetre(world()), 1.0f);
  Vector2 axis{d.x / r, d.y / r};
  float len = axis.length();
  // Shorter drags keep their partial strength: (3, 4) becomes (0.6, 0.8), while (0.3, 0.4) stays.
  if (len > 1) axis = axis * (1.0f / len);
  InputState::of(world()).move = axis;
}

void MoveStick::onPointerUp(const PointerEvent&) { InputState::of(world()).move = {}; }

void MoveStick::OnDisable() {
  // Disabling mid-drag would otherwise leave the last axis in force.
  if (auto* in = world().service<InputState>()) in->move = {};
}

void LookPad::onDrag(const PointerEvent& e) {
  auto& in = InputState::of(world());
  const auto& c = PlayerControls::of(world());
  const float perPixel = degreesPerMillimetre / pixelsPerMillimetre(world());
  in.look = in.look + Vector2{c.yaw(e.delta.x * perPixel), c.pitch(e.delta.y * perPixel)};
}

}  // namespace eng::ui
