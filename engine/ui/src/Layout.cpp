#include "Layout.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScreenCentre.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {

namespace {

Vector2 mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// The safe area mapped into the parent frame's local units, for a screen-space root.
bool safeRectInParent(const SafeArea& sa, const LayoutFrame& parent, Rect& out) {
  if (!parent.root || parent.root->worldSpace) return false;
  float px = parent.root->effectiveScale();
  Rect safe = parent.root->screen().safeRect();
  // A bottom banner over the game raises the bottom edge, never past the top.
  const float top = safe.y + safe.height;
  const float bottom = std::min(std::max(safe.y, UiSystem::of(parent.root->world()).bottomCover()), top);
  safe = Rect(safe.x, bottom, safe.width, top - bottom);
  if (px <= 0 || parent.scale.x == 0 || parent.scale.y == 0) return false;
  auto toLocal = [&](Vector2 screen) {
    Vector2 c = screen * (1.0f / px);
    return Vector2{(c.x - parent.origin.x) / parent.scale.x, (c.y - parent.origin.y) / parent.scale.y};
  };
  out = Rect::fromCorners(toLocal(safe.min()), toLocal(safe.max()));
  return true;
}

}  // namespace

Canvas* enclosingCanvas(const GameObject& object) { return object.getComponentInParent<Canvas>(); }

LayoutFrame layoutFrame(const GameObject& object) {
  auto* rt = object.getComponent<RectTransform>();
  auto* canvas = object.getComponent<Canvas>();
  Transform* parentT = object.transform().parent();

  if (canvas && canvas->isRootCanvas()) {
    // The root canvas is the whole canvas; its own Transform does not scale canvas units.
    Vector2 size = canvas->size();
    Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
    LayoutFrame f;
    f.origin = mul(size, pivot);
    f.local = Rect(-size.x * pivot.x, -size.y * pivot.y, size.x, size.y);
    f.root = canvas;
    return f;
  }

  LayoutFrame parent = parentT ? layoutFrame(parentT->gameObject()) : LayoutFrame{};
  Vector3 ls = object.transform().localScale();
  Vector2 scale = mul(parent.scale, {ls.x, ls.y});
  if (!rt) {
    parent.scale = scale;
    return parent;
  }

  // Per axis: corners from the anchors and offsets, or from the safe area when fitted.
  const Rect& pr = parent.local;
  Vector2 aMin{pr.x + pr.width * rt->anchorMin.x, pr.y + pr.height * rt->anchorMin.y};
  Vector2 aMax{pr.x + pr.width * rt->anchorMax.x, pr.y + pr.height * rt->anchorMax.y};
  Vector2 size = (aMax - aMin) + rt->sizeDelta;
  Vector2 pivotPos{aMin.x + (aMax.x - aMin.x) * rt->pivot.x + rt->anchoredPosition.x,
                   aMin.y + (aMax.y - aMin.y) * rt->pivot.y + rt->anchoredPosition.y};

  auto* sa = object.getComponent<SafeArea>();
  Rect safe;
  if (sa && sa->enabled() && safeRectInParent(*sa, parent, safe)) {
    if (sa->fitHorizontal) {
      size.x = safe.width;
      pivotPos.x = safe.x + safe.width * rt->pivot.x;
    }
    if (sa->fitVertical) {
      size.y = safe.height;
      pivotPos.y = safe.y + safe.height * rt->pivot.y;
    }
  }

  LayoutFrame f;
  f.origin = parent.toCanvas(pivotPos);
  if (auto* sc = object.getComponent<ScreenCentre>(); sc && sc->enabled() && parent.root && !parent.root->worldSpace) {
    // The root canvas spans [0, size] in canvas units; its middle is the screen's.
    const Vector2 centre = parent.root->size() * 0.5f;
    f.origin = {centre.x + parent.scale.x * rt->anchoredPosition.x, centre.y + parent.scale.y * rt->anchoredPosition.y};
  }
  f.scale = scale;
  f.local = Rect(-size.x * rt->pivot.x, -size.y * rt->pivot.y, size.x, size.y);
  f.root = parent.root;
  return f;
}

}  // namespace eng::ui
