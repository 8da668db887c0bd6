// Canvas layout, shared by RectTransform, Canvas and UiInput: the frame of an object in its
// root canvas's units. Computed on demand from the parent chain.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Rect.h"

namespace eng::ui {

class Canvas;

// Canvas point of a local point p of the object: origin + scale * p (componentwise).
struct LayoutFrame {
  Vector2 origin;          // the object's pivot in canvas units
  Vector2 scale{1, 1};     // product of the local scales down to the object
  Rect local;              // the object's rect in its own units, relative to the pivot
  const Canvas* root = nullptr;  // the root canvas above (or on) the object, if any

  Vector2 toCanvas(Vector2 p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }
  Rect canvasRect() const { return Rect::fromCorners(toCanvas(local.min()), toCanvas(local.max())); }
};

// `forChildren`: the frame the object's children are laid out in, which differs from its own
// only under an AvoidCovers that moves just the content (a page's backdrop stays put).
LayoutFrame layoutFrame(const GameObject& object, bool forChildren = false);

// The nearest Canvas on the object or above it.
Canvas* enclosingCanvas(const GameObject& object);

}  // namespace eng::ui
