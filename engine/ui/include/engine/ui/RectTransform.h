// RectTransform: where a widget sits on its canvas. The rect is laid out in the parent's rect
// from normalised anchors, a pivot, an offset and a size delta, then multiplied by the local
// scale of every GameObject Transform on the way up to the canvas (about each one's pivot).
// Widgets, the renderer and UiInput read the computed rects; nothing is cached, so a rect
// always reflects the current fields, scales and screen.
//
// Layout rules, per axis (units are canvas units, y up):
//   anchor points  = parent rect min + parent size * anchorMin (and * anchorMax)
//   size           = (anchorMax - anchorMin) * parent size + sizeDelta
//   pivot position = lerp(anchor points, pivot) + anchoredPosition
// A root canvas's rect is the whole canvas. An object in the chain without a RectTransform
// passes its parent's rect through (its local scale still applies). Transform positions and
// rotations play no part in canvas layout.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Rect.h"

namespace eng::ui {

class Canvas;

class RectTransform : public Component {
 public:
  // Normalised (0..1) points in the parent rect that the corners follow.
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  // Normalised point of this rect that anchoredPosition places and that scale is about.
  Vector2 pivot{0.5f, 0.5f};
  // Pivot offset from the anchors' reference point, in the parent's canvas units.
  Vector2 anchoredPosition{};
  // Size beyond the anchors' span, in canvas units (the full size for point anchors).
  Vector2 sizeDelta{100, 100};

  // Stretches to the parent rect with the given margins (canvas units).
  void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // Size in this rect's own units, before any scale.
  Vector2 size() const;
  // This rect in its own units, relative to its pivot (before any scale).
  Rect rect() const;
  // This rect in the root canvas's units, origin at the canvas's lower-left, scales applied.
  Rect canvasRect() const;
  // This rect in screen pixels (screen-space canvases). Under a world-space canvas, or with
  // no canvas above, it is the canvas rect.
  Rect screenRect() const;
  // The four corners (lower-left, upper-left, upper-right, lower-right) for the renderer:
  // screen pixels with z = 0 on a screen-space canvas, world positions on a world-space one.
  void worldCorners(Vector3 out[4]) const;

  // The nearest Canvas on this object or above, and the root canvas of the tree.
  Canvas* canvas() const;
  Canvas* rootCanvas() const;

  static void Bind(TypeBuilder<RectTransform>& t);
};

}  // namespace eng::ui
