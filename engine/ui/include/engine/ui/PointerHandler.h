// IPointerHandler: implemented by UI components that react to a pointer (a touch or the
// mouse): the widgets, and gameplay pieces such as a look area or a move stick. UiInput calls
// these between frames, from the platform layer's input events.
#pragma once
#include "engine/math/Vector3.h"

namespace eng::ui {

struct PointerEvent {
  int pointerId = 0;      // one per finger; the mouse is 0
  Vector2 position;       // now, in screen pixels
  Vector2 pressPosition;  // where the pointer went down, in screen pixels
  Vector2 delta;          // since this pointer's previous event, in screen pixels
};

class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;

  // False while the handler ignores input (a non-interactable widget). Such a handler is not
  // hit by itself, but a raycast-target graphic on it still swallows the pointer.
  virtual bool acceptsPointer() const { return true; }
  // True for controls made for fingers (an on-screen stick, a look area): a mouse click on
  // them is a click in the 3D view, which captures the desktop mouse for look instead.
  virtual bool touchOnly() const { return false; }

  // A pointer went down on this handler; it owns the pointer until it goes up.
  virtual void onPointerDown(const PointerEvent&) {}
  // The owned pointer moved (wherever it is now).
  virtual void onDrag(const PointerEvent&) {}
  // The owned pointer went up (wherever it is now).
  virtual void onPointerUp(const PointerEvent&) {}
  // Down and up both landed on this handler: a tap. Runs after onPointerUp.
  virtual void onPointerClick(const PointerEvent&) {}
};

}  // namespace eng::ui
