/*
 * Finds the font scale at which a Text fits its rect. Each try lays the whole text out again and
 * compares the bounds of its glyphs with the rect; a binary search over whole font sizes keeps the
 * tries few.
 */
#include "engine/gfx/TextFit.h"

#include <algorithm>
#include <vector>

#include "engine/gfx/TextLayout.h"

namespace eng::gfx {

namespace {

// Half an output unit: antialiased edges and rounding never count as running over.
constexpr float kSlack = 0.5f;

TextFit measure(const FontAtlas& atlas, const std::vector<ui::TextRun>& runs, const ui::Text& text,
                const ui::Rect& rect, float sizeScale, float fontScale) {
  // Kept per thread so repeated tries reuse its memory. It must be cleared first, since layoutText
  // appends.
  static thread_local std::vector<GlyphQuad> glyphs;
  glyphs.clear();
  layoutText(atlas, runs, rect, text.alignment, sizeScale * fontScale, glyphs);
  TextFit fit;
  fit.fontScale = fontScale;
  if (glyphs.empty()) return fit;
  float x0 = glyphs[0].min.x, y0 = glyphs[0].min.y, x1 = glyphs[0].max.x, y1 = glyphs[0].max.y;
  for (const GlyphQuad& q : glyphs) {
    x0 = std::min(x0, q.min.x);
    y0 = std::min(y0, q.min.y);
    // An italic glyph's top edge leans right by shear, so it reaches past max.x.
    x1 = std::max(x1, q.max.x + std::max(q.shear, 0.0f));
    y1 = std::max(y1, q.max.y);
  }
  fit.bounds = ui::Rect(x0, y0, x1 - x0, y1 - y0);
  fit.fits = x0 >= rect.xMin() - kSlack && y0 >= rect.yMin() - kSlack && x1 <= rect.xMax() + kSlack &&
             y1 <= rect.yMax() + kSlack;
  return fit;
}

}  // namespace

TextFit fitText(const FontAtlas& atlas, const ui::Text& text, const ui::Rect& rect, float sizeScale) {
  const std::vector<ui::TextRun> runs = text.runs();
  TextFit full = measure(atlas, runs, text, rect, sizeScale, 1);
  if (full.fits || !text.bestFit || text.fontSize <= 0) return full;
  // The largest whole font size from minSize up that fits; the minimum when none does.
  const int top = text.fontSize;
  // top is at least 1 after the return above, which clamp needs for its bounds to be in order.
  const int floor = std::clamp(text.minSize, 1, top);
  auto at = [&](int size) { return measure(atlas, runs, text, rect, sizeScale, static_cast<float>(size) / top); };
  TextFit lowest = at(floor);
  if (!lowest.fits) return lowest;
  int lo = floor, hi = top;  // lo fits, hi does not
  TextFit best = lowest;
  // Sizes 10 and 20 try 15 first, then 17 if that fits. The search relies on smaller sizes fitting
  // whenever a larger one does.
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    TextFit f = at(mid);
    if (f.fits) {
      lo = mid;
      best = f;
    } else {
      hi = mid;
    }
  }
  return best;
}

}  // namespace eng::gfx
