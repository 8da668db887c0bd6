#include "Layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/AvoidCovers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PhysicalSize.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScreenCentre.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {

namespace {

Vector2 mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// The safe area mapped into the parent frame's local units, for a screen-space root.
bool safeRectInParent(const LayoutFrame& parent, Rect& out) {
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

bool overlaps(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}
bool holds(const Rect& outer, const Rect& r, float eps) {
  return r.xMin() >= outer.xMin() - eps && r.yMin() >= outer.yMin() - eps && r.xMax() <= outer.xMax() + eps &&
         r.yMax() <= outer.yMax() + eps;
}

// The largest free rectangles of `area` once every cover is cut out: each cover splits a
// rectangle it touches into the parts left of, right of, below and above it, and a part
// that lies inside another is dropped. A handful of covers keeps this to a few rectangles.
std::vector<Rect> freeRects(const Rect& area, const std::vector<Rect>& covers) {
  std::vector<Rect> out{area};
  for (const Rect& c : covers) {
    std::vector<Rect> next;
    for (const Rect& r : out) {
      if (!overlaps(r, c)) {
        next.push_back(r);
        continue;
      }
      if (c.xMin() > r.xMin()) next.emplace_back(r.xMin(), r.yMin(), c.xMin() - r.xMin(), r.height);
      if (c.xMax() < r.xMax()) next.emplace_back(c.xMax(), r.yMin(), r.xMax() - c.xMax(), r.height);
      if (c.yMin() > r.yMin()) next.emplace_back(r.xMin(), r.yMin(), r.width, c.yMin() - r.yMin());
      if (c.yMax() < r.yMax()) next.emplace_back(r.xMin(), c.yMax(), r.width, r.yMax() - c.yMax());
    }
    out.clear();
    for (std::size_t i = 0; i < next.size(); ++i) {
      bool inner = false;
      for (std::size_t j = 0; j < next.size() && !inner; ++j)
        inner = j != i && holds(next[j], next[i], 0) && (!holds(next[i], next[j], 0) || j < i);
      if (!inner) out.push_back(next[i]);
    }
  }
  return out;
}

// AvoidCovers: moves and shrinks a rect (parent-local units: `size`, its pivot at `pivotPos`)
// into the largest free part of the parent's rect; `shrink` is the even scale it takes.
void avoidCovers(const AvoidCovers& ac, const LayoutFrame& parent, const Vector2& pivot, Vector2& size,
                 Vector2& pivotPos, float& shrink) {
  Rect area = parent.local;
  if (Rect safe; safeRectInParent(parent, safe)) {
    const float x0 = std::max(area.xMin(), safe.xMin()), y0 = std::max(area.yMin(), safe.yMin());
    const float x1 = std::min(area.xMax(), safe.xMax()), y1 = std::min(area.yMax(), safe.yMax());
    area = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
  }
  const float px = parent.root->effectiveScale();
  std::vector<Rect> covers;
  for (const Rect& c : UiSystem::of(parent.root->world()).covers()) {
    auto toLocal = [&](Vector2 screen) {
      const Vector2 p = screen * (1.0f / px);
      return Vector2{(p.x - parent.origin.x) / parent.scale.x, (p.y - parent.origin.y) / parent.scale.y};
    };
    Rect r = Rect::fromCorners(toLocal(c.min()), toLocal(c.max()));
    const float mx = ac.margin / std::fabs(parent.scale.x), my = ac.margin / std::fabs(parent.scale.y);
    covers.emplace_back(r.x - mx, r.y - my, r.width + 2 * mx, r.height + 2 * my);
  }
  // The free parts, each without its reserved edges (controls laid out along the same free
  // part's edges, as the HUD's are when it moves clear of a cover too).
  std::vector<Rect> free;
  for (const Rect& f : freeRects(area, covers)) {
    float k = 1;
    if (ac.reserveFor.x > 0 && ac.reserveFor.y > 0)
      k = std::min({1.0f, f.width / ac.reserveFor.x, f.height / ac.reserveFor.y});
    const float x0 = f.xMin() + ac.reserveMin.x * k, y0 = f.yMin() + ac.reserveMin.y * k;
    const float x1 = f.xMax() - ac.reserveMax.x * k, y1 = f.yMax() - ac.reserveMax.y * k;
    if (x1 > x0 && y1 > y0) free.emplace_back(x0, y0, x1 - x0, y1 - y0);
  }
  const Rect laid(pivotPos.x - size.x * pivot.x, pivotPos.y - size.y * pivot.y, size.x, size.y);
  for (const Rect& f : free)
    if (holds(f, laid, 0.01f)) return;

  const Vector2 least{ac.minSize.x > 0 ? std::min(ac.minSize.x, size.x) : size.x,
                      ac.minSize.y > 0 ? std::min(ac.minSize.y, size.y) : size.y};
  float bestScale = -1, bestArea = -1;
  Rect best;
  Vector2 bestSize;
  for (const Rect& f : free) {
    const Vector2 sz{std::max(std::min(size.x, f.width), least.x), std::max(std::min(size.y, f.height), least.y)};
    const float s = std::min({1.0f, f.width / sz.x, f.height / sz.y});
    const float a = sz.x * sz.y * s * s;
    if (s > bestScale + 1e-4f || (s > bestScale - 1e-4f && a > bestArea)) {
      bestScale = s;
      bestArea = a;
      best = f;
      bestSize = sz;
    }
  }
  if (bestScale <= 0) return;
  // A stretched layout fills the free part on the axes it may stretch on.
  if (ac.minSize.x > 0) bestSize.x = std::max(bestSize.x, best.width / bestScale);
  if (ac.minSize.y > 0) bestSize.y = std::max(bestSize.y, best.height / bestScale);
  // As near the laid-out place as the free part allows.
  const Vector2 extent = bestSize * bestScale;
  const Vector2 centre{std::clamp(laid.center().x, best.xMin() + extent.x * 0.5f, best.xMax() - extent.x * 0.5f),
                       std::clamp(laid.center().y, best.yMin() + extent.y * 0.5f, best.yMax() - extent.y * 0.5f)};
  size = bestSize;
  shrink = bestScale;
  pivotPos = {centre.x - extent.x * 0.5f + extent.x * pivot.x, centre.y - extent.y * 0.5f + extent.y * pivot.y};
}

}  // namespace

Canvas* enclosingCanvas(const GameObject& object) { return object.getComponentInParent<Canvas>(); }

LayoutFrame layoutFrame(const GameObject& object, bool forChildren) {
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

  LayoutFrame parent = parentT ? layoutFrame(parentT->gameObject(), true) : LayoutFrame{};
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

  if (auto* ps = object.getComponent<PhysicalSize>(); ps && ps->enabled() && parent.root && !parent.root->worldSpace) {
    // Millimetres to screen pixels to canvas units, in the parent's units before any scale
    // on the way up: a parent that shrinks to clear a cover takes the control with it.
    const float perMm = PhysicalSize::pixelsPerMillimetre(parent.root->screen().density) / parent.root->effectiveScale();
    if (ps->size.x > 0) size.x = ps->maxSize.x > 0 ? std::min(ps->size.x * perMm, ps->maxSize.x) : ps->size.x * perMm;
    if (ps->size.y > 0) size.y = ps->maxSize.y > 0 ? std::min(ps->size.y * perMm, ps->maxSize.y) : ps->size.y * perMm;
  }

  auto* sa = object.getComponent<SafeArea>();
  Rect safe;
  if (sa && sa->enabled() && safeRectInParent(parent, safe)) {
    if (sa->fitHorizontal) {
      size.x = safe.width;
      pivotPos.x = safe.x + safe.width * rt->pivot.x;
    }
    if (sa->fitVertical) {
      size.y = safe.height;
      pivotPos.y = safe.y + safe.height * rt->pivot.y;
    }
  }

  float shrink = 1;
  if (auto* ac = object.getComponent<AvoidCovers>(); ac && ac->enabled() && (forChildren || !ac->contentOnly) &&
                                                     parent.root && !parent.root->worldSpace && parent.scale.x != 0 &&
                                                     parent.scale.y != 0)
    avoidCovers(*ac, parent, rt->pivot, size, pivotPos, shrink);

  LayoutFrame f;
  f.origin = parent.toCanvas(pivotPos);
  if (auto* sc = object.getComponent<ScreenCentre>(); sc && sc->enabled() && parent.root && !parent.root->worldSpace) {
    // The root canvas spans [0, size] in canvas units; its middle is the screen's.
    const Vector2 centre = parent.root->size() * 0.5f;
    f.origin = {centre.x + parent.scale.x * rt->anchoredPosition.x, centre.y + parent.scale.y * rt->anchoredPosition.y};
  }
  f.scale = scale * shrink;
  f.local = Rect(-size.x * rt->pivot.x, -size.y * rt->pivot.y, size.x, size.y);
  f.root = parent.root;
  return f;
}

}  // namespace eng::ui
