/*
 * Draws smooth-edged shapes and text into an image whose y runs downwards. A shape is given as a
 * bounding box and a test for a point inside; cover samples that test over each pixel and passes
 * the share of hits to blend. Text samples the font atlas in its own loop but ends in blend as
 * well, so clipping, opacity and rounding are settled in one place. Only clear writes pixels
 * directly.
 */
#include "engine/gfx/PixelCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace eng::gfx {

namespace {

// Makes 16 samples a pixel, so the coverage of a shape moves in steps of 1/16; the work grows with
// the square of this number.
constexpr int kSamples = 4;  // per side of a pixel

// Clamping t makes points past an end measure to that end, which gives lines round caps. For a =
// (0,0), b = (4,0), p = (6,0), t is 1.5, cut to 1, and the distance is 2. Equal ends use t = 0 and
// avoid dividing by zero.
float segmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a, ap = p - a;
  const float len2 = ab.x * ab.x + ab.y * ab.y;
  const float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
  return (p - (a + ab * t)).length();
}

}  // namespace

// Replaces every pixel, alpha included, without blending.
void PixelCanvas::clear(Rgba colour) {
  for (int y = 0; y < image_.height(); ++y)
    for (int x = 0; x < image_.width(); ++x) image_.at(x, y) = colour;
}

// Pixels off the image are ignored, and the test must come before at() is called.
void PixelCanvas::blend(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height() || coverage <= 0) return;
  const float a = std::min(coverage, 1.0f) * static_cast<float>(c.a) / 255.0f;
  Rgba& d = image_.at(x, y);
  // Moves under towards over by the share a: 100 towards 200 at 0.25 gives 125. As a lies between
  // 0 and 1, the result cannot leave the byte range.
  auto mix = [a](std::uint8_t under, std::uint8_t over) {
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(under) + (static_cast<float>(over) - static_cast<float>(under)) * a));
  };
  d.r = mix(d.r, c.r);
  d.g = mix(d.g, c.g);
  d.b = mix(d.b, c.b);
  // Alpha moves towards 255 whatever colour is drawn: 0 at a = 0.5 becomes 128, and an opaque
  // pixel stays opaque.
  d.a = static_cast<std::uint8_t>(std::lround(static_cast<float>(d.a) + (255.0f - static_cast<float>(d.a)) * a));
}

// The box must enclose the shape, because pixels outside it are never sampled. It is clipped to
// the image first, so a shape wholly outside gives an empty loop.
template <class Inside>
void PixelCanvas::cover(Vector2 min, Vector2 max, Rgba colour, Inside inside) {
  const int x0 = std::max(0, static_cast<int>(std::floor(min.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(min.y)));
  // floor matters for negative values: a right edge at -0.3 gives -1 and no columns, where a bare
  // cast would give column 0.
  const int x1 = std::min(image_.width() - 1, static_cast<int>(std::floor(max.x)));
  const int y1 = std::min(image_.height() - 1, static_cast<int>(std::floor(max.y)));
  constexpr float step = 1.0f / kSamples;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      int hits = 0;
      // Samples sit in the middle of their sub-cells, at 0.125, 0.375, 0.625 and 0.875 of the
      // pixel.
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
          hits += inside(Vector2{static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) * step,
                                 static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) * step});
      blend(x, y, colour, static_cast<float>(hits) / (kSamples * kSamples));
    }
}

void PixelCanvas::fillRect(Vector2 min, Vector2 max, Rgba colour) {
  // The far edges are left out, so rectangles that share an edge never both claim a sample. A
  // right edge at 2.5 takes in half of pixel column 2.
  cover(min, max, colour, [&](Vector2 p) { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; });
}

void PixelCanvas::fillPolygon(std::span<const Vector2> pts, Rgba colour) {
  if (pts.size() < 3) return;
  Vector2 lo = pts[0], hi = pts[0];
  for (const Vector2& p : pts) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Even-odd rule: each edge crossed to the right of p flips the answer, so areas enclosed twice
  // become holes. j starts at the last point, which closes the outline.
  cover(lo, hi, colour, [&](Vector2 p) {
    bool in = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const Vector2 a = pts[i], b = pts[j];
      // The first test passes only edges whose ends lie on different sides of p.y, so the division
      // never meets a horizontal edge.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  });
}

// Both ends are rounded and reach half the width past a and b; equal points give a disc.
void PixelCanvas::line(Vector2 a, Vector2 b, float width, Rgba colour) {
  const float r = width * 0.5f;
  const Vector2 lo{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r}, hi{std::max(a.x, b.x) + r, std::max(a.y, b.y) + r};
  cover(lo, hi, colour, [&](Vector2 p) { return segmentDistance(p, a, b) <= r; });
}

// The last point is joined back to the first, and a dash of 0 or less draws a solid outline.
void PixelCanvas::strokePolygon(std::span<const Vector2> pts, float width, Rgba colour, float dash) {
  if (pts.size() < 2) return;
  if (dash <= 0) {
    // One pass over the whole outline, so corners are not blended twice.
    Vector2 lo = pts[0], hi = pts[0];
    for (const Vector2& p : pts) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const float r = width * 0.5f;
    cover(lo - Vector2{r, r}, hi + Vector2{r, r}, colour, [&](Vector2 p) {
      for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
        if (segmentDistance(p, pts[j], pts[i]) <= r) return true;
      return false;
    });
    return;
  }
  // Dashes run on across corners: the pattern's place (0 to 2 * dash: a dash, then a gap of the
  // same length) carries from one edge to the next. Each step ends exactly on a boundary of the
  // pattern or at the edge's end, so rounding can never leave a step too short to move on.
  float pos = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
    const float len = (b - a).length();
    // Repeated points give an edge without a direction, which is skipped with pos unchanged.
    // Written as !(len > 0), the test also catches NaN.
    if (!(len > 0) || !std::isfinite(len)) continue;
    const Vector2 dir = (b - a) * (1.0f / len);
    float t = 0;
    // With dash 4 and an edge of length 10, this draws 0 to 4, skips 4 to 8, draws 8 to 10 and
    // leaves pos at 2, so the next edge begins with the other 2 of that dash.
    while (t < len) {
      const bool on = pos < dash;
      const float toBoundary = (on ? dash : 2 * dash) - pos;
      // The second condition catches a step so small beside t that adding it changes nothing;
      // without it the loop would never end.
      if (toBoundary >= len - t || t + toBoundary <= t) {
        if (on) line(a + dir * t, b, width, colour);
        pos = std::min(pos + (len - t), on ? dash : 2 * dash);
        break;
      }
      if (on) line(a + dir * t, a + dir * (t + toBoundary), width, colour);
      t += toBoundary;
      pos = on ? dash : 0;
    }
    // A gap that ends exactly at the corner leaves pos at 2 * dash, which must wrap for the next
    // edge to begin with a dash.
    if (pos >= 2 * dash) pos = 0;
  }
}

void PixelCanvas::disc(Vector2 c, float radius, Rgba colour) {
  cover(c - Vector2{radius, radius}, c + Vector2{radius, radius}, colour, [&](Vector2 p) { return (p - c).length() <= radius; });
}

void PixelCanvas::ring(Vector2 c, float radius, float width, Rgba colour) {
  // The width is centred on the radius: radius 10 and width 2 cover 9 to 11. Once the width
  // exceeds twice the radius, inner is negative and the ring is a full disc.
  const float outer = radius + width * 0.5f, inner = radius - width * 0.5f;
  cover(c - Vector2{outer, outer}, c + Vector2{outer, outer}, colour, [&](Vector2 p) {
    const float d = (p - c).length();
    return d <= outer && d >= inner;
  });
}

// Uses the same shaping and scale as text(), so the result is the distance the pen travels there.
float PixelCanvas::textWidth(const FontAtlas& font, std::string_view s, float pixels, bool bold) {
  const float scale = pixels / font.bakePixels();
  std::vector<ShapedGlyph> glyphs;
  font.shape(s, bold, glyphs);
  float w = 0;
  for (const ShapedGlyph& g : glyphs) w += g.glyph.advance * scale;
  return w;
}

void PixelCanvas::text(const FontAtlas& font, Vector2 origin, std::string_view s, float pixels, Rgba colour, bool bold) {
  const float scale = pixels / font.bakePixels();
  std::vector<ShapedGlyph> glyphs;
  font.shape(s, bold, glyphs);
  // Shaping has rasterised every glyph, so the texture stays as it is while it is read.
  const auto size = static_cast<float>(font.size());
  const auto& atlas = font.pixels();
  float pen = origin.x;
  for (const ShapedGlyph& shaped : glyphs) {
    const Glyph& g = shaped.glyph;
    // The glyph's box on the picture: y up from the baseline in the atlas, down here.
    const float left = pen + g.x0 * scale, right = pen + g.x1 * scale;
    const float top = origin.y - g.y1 * scale, bottom = origin.y - g.y0 * scale;
    pen += g.advance * scale;
    // Skips glyphs without an area, which would divide by zero below. The pen has already moved
    // on, so their advance still counts.
    if (right <= left || bottom <= top) continue;
    const int x0 = std::max(0, static_cast<int>(std::floor(left))), x1 = std::min(image_.width() - 1, static_cast<int>(std::floor(right)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top))), y1 = std::min(image_.height() - 1, static_cast<int>(std::floor(bottom)));
    constexpr float step = 1.0f / kSamples;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float sum = 0;
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx) {
            const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) * step;
            const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) * step;
            // Samples outside the glyph's box add nothing but still count in the 16, so pixels on
            // its border fade in proportion.
            if (px < left || px >= right || py < top || py >= bottom) continue;
            // Left to right is u0 to u1; top to bottom is v1 (the glyph's top row) to v0.
            const float u = g.u0 + (g.u1 - g.u0) * (px - left) / (right - left);
            const float v = g.v1 + (g.v0 - g.v1) * (py - top) / (bottom - top);
            // Takes the one atlas pixel under the sample. The clamp is needed because u = 1 times
            // size would be one past the last column.
            const int ax = std::clamp(static_cast<int>(u * size), 0, font.size() - 1);
            const int ay = std::clamp(static_cast<int>(v * size), 0, font.size() - 1);
            // Adds the atlas value as a fraction, not a yes or no, so the softness baked into the
            // glyph carries into the coverage.
            sum += static_cast<float>(atlas[static_cast<std::size_t>(ay * font.size() + ax)]) / 255.0f;
          }
        blend(x, y, colour, sum / (kSamples * kSamples));
      }
  }
}

}  // namespace eng::gfx
