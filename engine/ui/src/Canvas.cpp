/*
 * Works out how many screen pixels one canvas unit covers, and from that the canvas's size, draw
 * order and world positions. The root canvas decides the scale for its whole tree, and a nested
 * canvas defers to it. Nothing is cached: each call reads the current fields, hierarchy and
 * UiSystem screen, so a resize shows at the next read. size() divides the screen by
 * effectiveScale(), and toWorld() builds on size().
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "Layout.h"

namespace eng::ui {

namespace {
// Keeps a zero or negative factor from scene data from dividing the canvas by zero.
constexpr float kMinScale = 1e-4f;
}  // namespace

bool Canvas::isRootCanvas() const {
  Transform* p = transform().parent();
  return !p || !p->gameObject().getComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (Transform* p = transform().parent(); p; p = p->parent())
    if (auto* c = p->gameObject().getComponent<Canvas>()) root = c;
  return root;
}

float Canvas::effectiveScale() const {
  // Scale settings on a nested canvas have no effect. The cast is needed only because rootCanvas()
  // is non-const.
  if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas()->effectiveScale();
  if (worldSpace) return 1;
  const Screen& s = screen();
  float scale = 1;
  switch (scaleMode) {
    case CanvasScaleMode::ConstantPixelSize: scale = scaleFactor; break;
    case CanvasScaleMode::ConstantPhysicalSize: scale = s.density * scaleFactor; break;
    case CanvasScaleMode::ScaleWithScreenSize: {
      if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || s.width <= 0 || s.height <= 0) break;
      // Ratios are compared as powers of two, so the blend is geometric. A 1080x1920 screen with a
      // 540x480 reference gives logs 1 and 2: Expand yields 2, Shrink 4, and a match of 0.5 yields
      // 2^1.5, about 2.83.
      float logW = std::log2(static_cast<float>(s.width) / referenceResolution.x);
      float logH = std::log2(static_cast<float>(s.height) / referenceResolution.y);
      switch (screenMatchMode) {
        case CanvasMatchMode::Expand: scale = std::exp2(std::min(logW, logH)); break;
        case CanvasMatchMode::Shrink: scale = std::exp2(std::max(logW, logH)); break;
        case CanvasMatchMode::MatchWidthOrHeight:
          scale = std::exp2(logW + (logH - logW) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
          break;
      }
      break;
    }
  }
  return std::max(scale, kMinScale);
}

Vector2 Canvas::size() const {
  // This does not recurse endlessly, because layoutFrame calls size() only on a root canvas.
  if (!isRootCanvas()) return layoutFrame(gameObject()).local.size();
  if (worldSpace) {
    auto* rt = getComponent<RectTransform>();
    return rt ? rt->sizeDelta : referenceResolution;
  }
  const Screen& s = screen();
  float scale = effectiveScale();
  return {static_cast<float>(s.width) / scale, static_cast<float>(s.height) / scale};
}

int Canvas::effectiveSortOrder() const {
  // Without overrideSorting, a nested canvas's own sortOrder is ignored: set to 9 under a root
  // with 5, it returns 5.
  if (overrideSorting || isRootCanvas()) return sortOrder;
  const Transform* parent = transform().parent();
  const Canvas* outer = parent ? parent->gameObject().getComponentInParent<Canvas>() : nullptr;
  return outer ? outer->effectiveSortOrder() : sortOrder;
}

const Screen& Canvas::screen() const { return UiSystem::of(world()).screen(); }

// Takes p from the canvas's lower-left corner, while the Transform sits at the pivot. On a 200x100
// canvas with a central pivot, (0, 0) becomes local (-100, -50, 0).
Vector3 Canvas::toWorld(Vector2 p) const {
  Vector2 sz = size();
  auto* rt = getComponent<RectTransform>();
  Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
  return transform().transformPoint({p.x - sz.x * pivot.x, p.y - sz.y * pivot.y, 0});
}

void Canvas::Bind(TypeBuilder<Canvas>& t) {
  t.field("worldSpace", &Canvas::worldSpace, "placed in the world by its Transform; takes no taps")
      .field("sortOrder", &Canvas::sortOrder, "higher draws on top and is hit first")
      .field("overrideSorting", &Canvas::overrideSorting, "a nested canvas uses its own sortOrder")
      .field("scaleMode", &Canvas::scaleMode, "0 constant pixel size, 1 scale with screen size, 2 constant physical size")
      .field("referenceResolution", &Canvas::referenceResolution, "design size, canvas units")
      .field("screenMatchMode", &Canvas::screenMatchMode, "how a screen of another shape is fitted: blend by matchWidthOrHeight, expand (never smaller than the reference) or shrink")
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight, "0 match width .. 1 match height").range(0, 1)
      .field("scaleFactor", &Canvas::scaleFactor, "screen pixels per canvas unit (per point when physical)");
}

}  // namespace eng::ui
