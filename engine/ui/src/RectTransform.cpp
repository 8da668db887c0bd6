/*
 * Answers questions about a widget's rect by asking layoutFrame anew on each call. Nothing is
 * stored here, so a changed anchor or parent shows in the next call, and repeated calls repeat the
 * work. Results come in local units, canvas units or, through the root canvas's scale, screen
 * units.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "Layout.h"

namespace eng::ui {

void RectTransform::stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  // Margins 10 left and 30 right with pivot.x 0.5 give sizeDelta.x -40 and anchoredPosition.x -10;
  // in a parent 200 wide the rect spans 10 to 170. The current pivot is used, so changing it
  // afterwards shifts the rect.
  sizeDelta = {-(left + right), -(bottom + top)};
  // The pivot sits between the margins in proportion to where it is in the rect.
  anchoredPosition = {left - (left + right) * pivot.x, bottom - (bottom + top) * pivot.y};
}

Vector2 RectTransform::size() const { return layoutFrame(gameObject()).local.size(); }
Rect RectTransform::rect() const { return layoutFrame(gameObject()).local; }
Rect RectTransform::canvasRect() const { return layoutFrame(gameObject()).canvasRect(); }

Rect RectTransform::screenRect() const {
  LayoutFrame f = layoutFrame(gameObject());
  Rect r = f.canvasRect();
  // Without a root canvas, or on a world-space one, the result stays in canvas units.
  if (!f.root || f.root->worldSpace) return r;
  float s = f.root->effectiveScale();
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

void RectTransform::worldCorners(Vector3 out[4]) const {
  LayoutFrame f = layoutFrame(gameObject());
  Rect r = f.canvasRect();
  // Clockwise from the lower left: lower left, upper left, upper right, lower right.
  const Vector2 c[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  for (int i = 0; i < 4; ++i) {
    if (f.root && f.root->worldSpace) {
      out[i] = f.root->toWorld(c[i]);
    } else {
      float s = f.root ? f.root->effectiveScale() : 1;
      out[i] = {c[i].x * s, c[i].y * s, 0};
    }
  }
}

Canvas* RectTransform::canvas() const { return enclosingCanvas(gameObject()); }

Canvas* RectTransform::rootCanvas() const {
  Canvas* c = canvas();
  return c ? c->rootCanvas() : nullptr;
}

void RectTransform::Bind(TypeBuilder<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin, "lower-left anchor, normalised in the parent rect")
      .field("anchorMax", &RectTransform::anchorMax, "upper-right anchor, normalised in the parent rect")
      .field("pivot", &RectTransform::pivot, "normalised point placed by anchoredPosition")
      .field("anchoredPosition", &RectTransform::anchoredPosition, "pivot offset from the anchors, canvas units")
      .field("sizeDelta", &RectTransform::sizeDelta, "size beyond the anchors' span, canvas units");
}

}  // namespace eng::ui
