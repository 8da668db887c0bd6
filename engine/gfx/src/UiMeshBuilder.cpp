/*
 * Turns UI trees into quads appended to a QuadStream. Both entry points gather enabled graphics
 * with a Collector, take each one's rect and scale, and pass them to addGraphic, which hands
 * images and labels to their own routines. Screen canvases are gathered across the world and
 * sorted first; a world canvas is walked from its own object and laid out on a plane spanned by
 * the given right and up vectors. The Mapping turns rect coordinates into positions, so the
 * drawing routines serve both cases unchanged.
 */
#include "engine/gfx/UiMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gfx/TextFit.h"
#include "engine/gfx/TextureLibrary.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng::gfx {

namespace {

// One graphic to draw. The pointers are borrowed from live components, so the list must be used
// before the tree changes.
struct Element {
  ui::Graphic* graphic;
  ui::RectTransform* rect;
  int sortOrder;
  int drawIndex;
};

// Walks one root's tree the way UiInput does, collecting the drawn graphics.
class Collector {
 public:
  // Depth-first, parent before children. An inactive object cuts off its whole subtree, and
  // nothing is collected until a canvas has been met and become root.
  void walk(GameObject& o, const ui::Canvas* root, int sortOrder, bool worldSpace) {
    if (!o.activeInHierarchy() || o.isPendingDestroy()) return;
    // The counter runs on across calls: a root with two children takes 0, 1, 2 and the next root
    // starts at 3.
    const int drawIndex = next_++;
    if (auto* c = o.getComponent<ui::Canvas>()) {
      if (!c->enabled()) return;
      if (!root) {
        // The outermost canvas alone decides between screen and world space; a nested canvas's
        // flag is not consulted.
        if (c->worldSpace != worldSpace) return;
        root = c;
        sortOrder = c->sortOrder;
      } else if (c->overrideSorting) {
        // sortOrder is passed by value, so the override reaches this canvas's subtree but not its
        // siblings.
        sortOrder = c->sortOrder;
      }
    }
    if (root)
      if (auto* rt = o.getComponent<ui::RectTransform>())
        for (auto& comp : o.components())
          if (auto* g = dynamic_cast<ui::Graphic*>(comp.get()); g && g->enabled() && !g->isPendingDestroy())
            elements.push_back({g, rt, sortOrder, drawIndex});
    for (auto* child : o.transform().children()) walk(child->gameObject(), root, sortOrder, worldSpace);
  }
  std::vector<Element> elements;

 private:
  int next_ = 0;
};

// How much the chain of local scales shrinks or grows the rect (text follows it).
float rectScale(const ui::Rect& drawn, const ui::RectTransform& rt) {
  const ui::Rect own = rt.rect();
  // Height decides and width is the fallback: a rect 50 high drawn 100 high gives 2. A rect with
  // neither gives 1, avoiding a division by zero.
  if (own.height > 0) return drawn.height / own.height;
  if (own.width > 0) return drawn.width / own.width;
  return 1;
}

}  // namespace

void UiMeshBuilder::addScreenCanvases(World& world, QuadStream& out) {
  Collector collect;
  world.forEachObject([&](GameObject& o) {
    if (!o.transform().parent()) collect.walk(o, nullptr, 0, false);
  });
  // Graphics on the same object share a drawIndex, so the sort must be stable to keep their
  // component order.
  std::stable_sort(collect.elements.begin(), collect.elements.end(), [](const Element& a, const Element& b) {
    return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.drawIndex < b.drawIndex;
  });
  const Mapping screen;
  for (const Element& e : collect.elements) {
    // The screen rect carries the canvas scale and every local scale; text sizes follow it.
    const ui::Rect r = e.rect->screenRect();
    addGraphic(*e.graphic, r, rectScale(r, *e.rect), screen, out);
  }
}

void UiMeshBuilder::addWorldCanvas(ui::Canvas& canvas, Vector3 right, Vector3 up, QuadStream& out) {
  Collector collect;
  collect.walk(canvas.gameObject(), nullptr, 0, true);
  // Canvas units to metres by the canvas object's scale, about its pivot, facing the camera.
  const Vector2 size = canvas.size();
  auto* rootRect = canvas.getComponent<ui::RectTransform>();
  const Vector2 pivot = rootRect ? rootRect->pivot : Vector2{0.5f, 0.5f};
  const Vector3 s = canvas.transform().lossyScale();
  Mapping map;
  map.xAxis = right * s.x;
  map.yAxis = up * s.y;
  // Steps back from the pivot to the canvas's zero corner. With size 200 by 100, a centred pivot,
  // scale 0.01 and unit axes, that is 1 left and 0.5 down.
  map.origin = canvas.transform().position() - map.xAxis * (size.x * pivot.x) - map.yAxis * (size.y * pivot.y);
  for (const Element& e : collect.elements) {
    const ui::Rect r = e.rect->canvasRect();
    addGraphic(*e.graphic, r, rectScale(r, *e.rect), map, out);
  }
}

void UiMeshBuilder::addGraphic(ui::Graphic& g, const ui::Rect& rect, float sizeScale, const Mapping& map, QuadStream& out) {
  // A label with zero alpha stops here, so its tagged colours vanish too.
  if (rect.isEmpty() || g.color.a <= 0) return;
  if (auto* image = dynamic_cast<ui::Image*>(&g)) addImage(*image, rect, sizeScale, map, out);
  else if (auto* text = dynamic_cast<ui::Text*>(&g)) addText(*text, rect, sizeScale, map, out);
}

int UiMeshBuilder::spriteTexture(const std::string& name) {
  if (name.empty()) return kAtlasTexture;
  int id = TextureLibrary::instance().resolve(name);
  // insert reports true only for a new name, so a missing sprite is logged once, not every time it
  // is drawn.
  if (id < 0 && warned_.insert(name).second) Log::warning("ui: no sprite named '" + name + "'; drawing a flat colour");
  return id < 0 ? kAtlasTexture : id;
}

void UiMeshBuilder::addImage(ui::Image& image, const ui::Rect& rect, float sizeScale, const Mapping& map, QuadStream& out) {
  const int tex = spriteTexture(image.sprite);
  const Vector2 white = atlas_.whiteUv();
  // Texture coordinates of a point at (fx, fy) across the rect; v = 0 is the picture's top.
  auto uvAt = [&](float fx, float fy) { return tex == kAtlasTexture ? white : Vector2{fx, 1 - fy}; };
  auto corner = [&](float fx, float fy) { return map(rect.x + rect.width * fx, rect.y + rect.height * fy); };
  auto quadPart = [&](float fx0, float fy0, float fx1, float fy1) {
    // Corners run bottom left, top left, top right, bottom right; the texture coordinates below
    // must keep that order.
    const Vector3 c[4] = {corner(fx0, fy0), corner(fx0, fy1), corner(fx1, fy1), corner(fx1, fy0)};
    const Vector2 uv[4] = {uvAt(fx0, fy0), uvAt(fx0, fy1), uvAt(fx1, fy1), uvAt(fx1, fy0)};
    out.quad(c, uv, image.color, tex);
  };
  if (image.type == ui::ImageType::Sliced && tex != kAtlasTexture) {
    const TextureData& t = TextureLibrary::instance().texture(tex);
    // Without a border, a sliced image falls through and is drawn as one stretched quad.
    if (t.border > 0) return addSliced(image, rect, static_cast<float>(t.border) * sizeScale, map, tex, t, out);
  }
  const float fill = image.fillAmount();
  if (image.type != ui::ImageType::Filled || fill >= 1) return quadPart(0, 0, 1, 1);
  if (fill <= 0) return;
  switch (image.fillMethod) {
    // Position and texture use the same fractions, so the picture is cropped, not squeezed: 0.25
    // shows its left quarter.
    case ui::FillMethod::Horizontal: return quadPart(0, 0, fill, 1);
    case ui::FillMethod::Vertical: return quadPart(0, 0, 1, fill);
    case ui::FillMethod::Radial360: {
      // Clockwise from twelve o'clock; each step is a triangle (a quad with two equal corners).
      const int steps = std::max(1, static_cast<int>(std::ceil(fill * 48)));
      auto rim = [&](float t) {
        const float a = t * 2 * mathf::kPi;
        // Out to the rect's edge along the angle, so a full fill covers the whole rect.
        float dx = std::sin(a), dy = std::cos(a);
        // Scales the larger component to 0.5, which lands on the edge. At t = 0.125 both are about
        // 0.707, giving the top right corner (1, 1).
        const float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        return Vector2{0.5f + dx * k, 0.5f + dy * k};
      };
      for (int i = 0; i < steps; ++i) {
        const Vector2 p0 = rim(fill * static_cast<float>(i) / static_cast<float>(steps));
        const Vector2 p1 = rim(fill * static_cast<float>(i + 1) / static_cast<float>(steps));
        const Vector3 c[4] = {corner(0.5f, 0.5f), corner(p0.x, p0.y), corner(p1.x, p1.y), corner(p1.x, p1.y)};
        const Vector2 uv[4] = {uvAt(0.5f, 0.5f), uvAt(p0.x, p0.y), uvAt(p1.x, p1.y), uvAt(p1.x, p1.y)};
        out.quad(c, uv, image.color, tex);
      }
      return;
    }
  }
}

void UiMeshBuilder::addSliced(ui::Image& image, const ui::Rect& rect, float border, const Mapping& map, int tex,
                              const TextureData& t, QuadStream& out) {
  // Nine parts: the corners keep the border's size (one texture pixel per canvas unit, shrunk
  // to fit a small rect), the edges and the middle stretch.
  const float bx = std::min(border, rect.width * 0.5f);
  const float by = std::min(border, rect.height * 0.5f);
  const float xs[4] = {rect.xMin(), rect.xMin() + bx, rect.xMax() - bx, rect.xMax()};
  const float ys[4] = {rect.yMin(), rect.yMin() + by, rect.yMax() - by, rect.yMax()};
  // Uses the unscaled border, since this is a share of the texture: 16 of 64 pixels is 0.25 at any
  // drawn size.
  const float bu = static_cast<float>(t.border) / static_cast<float>(t.width);
  const float bv = static_cast<float>(t.border) / static_cast<float>(t.height);
  const float us[4] = {0, bu, 1 - bu, 1};
  const float vs[4] = {1, 1 - bv, bv, 0};  // v = 0 is the picture's top
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Skips parts that the capping above reduced to nothing.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      const Vector3 c[4] = {map(xs[i], ys[j]), map(xs[i], ys[j + 1]), map(xs[i + 1], ys[j + 1]), map(xs[i + 1], ys[j])};
      const Vector2 uv[4] = {{us[i], vs[j]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j + 1]}, {us[i + 1], vs[j]}};
      out.quad(c, uv, image.color, tex);
    }
}

void UiMeshBuilder::addText(ui::Text& text, const ui::Rect& rect, float sizeScale, const Mapping& map, QuadStream& out) {
  // The glyph list is a member reused between labels, so the previous label's glyphs must go
  // first.
  glyphs_.clear();
  const float fontScale = text.bestFit ? fitText(atlas_, text, rect, sizeScale).fontScale : 1;
  layoutText(atlas_, text.runs(), rect, text.alignment, sizeScale * fontScale, glyphs_);
  for (const GlyphQuad& q : glyphs_) {
    Color c = q.color;
    // Tagged colours fade with the label's own alpha.
    if (!(c == text.color)) c.a *= text.color.a;
    if (c.a <= 0) continue;
    // Shear moves just the two upper corners, slanting the glyph while its base stays put.
    const Vector3 corners[4] = {map(q.min.x, q.min.y), map(q.min.x + q.shear, q.max.y), map(q.max.x + q.shear, q.max.y),
                                map(q.max.x, q.min.y)};
    const Vector2 uv[4] = {{q.u0, q.v0}, {q.u0, q.v1}, {q.u1, q.v1}, {q.u1, q.v0}};
    out.quad(corners, uv, c, kAtlasTexture);
  }
}

}  // namespace eng::gfx
