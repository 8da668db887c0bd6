#include "engine/gfx/TextLayout.h"

#include <algorithm>
#include <cstdint>

#include "engine/ui/Utf8.h"

namespace eng::gfx {

namespace {

struct Char {
  std::uint32_t cp;
  const ui::TextStyle* style;
  float scale;    // output units per bake pixel
  float advance;  // output units
};

struct Line {
  std::size_t begin = 0, end = 0;  // [begin, end) into the chars
  float width = 0;
  float ascent = 0, descent = 0, gap = 0;  // output units; descent negative
};

std::uint32_t decode(std::string_view s, std::size_t& i) {
  const std::size_t n = ui::utf8::sequenceLength(s, i);
  const auto b = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i + k])); };
  std::uint32_t cp = '?';
  if (n == 1) cp = b(0);
  else if (n == 2) cp = ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  else if (n == 3) cp = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  else if (n == 4) cp = ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  i += n ? n : 1;
  return cp;
}

}  // namespace

void layoutText(const FontAtlas& atlas, const std::vector<ui::TextRun>& runs, const ui::Rect& rect,
                ui::TextAlignment alignment, float sizeScale, std::vector<GlyphQuad>& out) {
  std::vector<Char> chars;
  for (const auto& run : runs) {
    const float scale = run.style.size * sizeScale / atlas.bakePixels();
    if (scale <= 0) continue;
    for (std::size_t i = 0; i < run.text.size();) {
      const std::uint32_t cp = decode(run.text, i);
      if (cp == '\r') continue;
      const float adv = cp == '\n' ? 0 : atlas.glyph(cp, run.style.bold).advance * scale;
      chars.push_back({cp, &run.style, scale, adv});
    }
  }
  if (chars.empty()) return;

  // Break into lines: at '\n', and at the last space before the width runs out.
  std::vector<Line> lines;
  const float maxWidth = rect.width;
  Line line;
  std::size_t lastSpace = SIZE_MAX;
  float x = 0;
  auto finish = [&](std::size_t end, std::size_t next) {
    line.end = end;
    lines.push_back(line);
    line = {};
    line.begin = next;
    lastSpace = SIZE_MAX;
    x = 0;
  };
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const Char& c = chars[i];
    if (c.cp == '\n') {
      finish(i, i + 1);
      continue;
    }
    if (c.cp == ' ') lastSpace = i;
    if (maxWidth > 0 && x + c.advance > maxWidth && c.cp != ' ' && lastSpace != SIZE_MAX && lastSpace > line.begin) {
      // Wrap at the last space; the characters after it start the new line.
      const std::size_t resume = lastSpace + 1;
      finish(lastSpace, resume);
      for (std::size_t k = resume; k < i; ++k) x += chars[k].advance;
    }
    x += c.advance;
  }
  finish(chars.size(), chars.size());

  float total = 0;
  for (auto& l : lines) {
    l.width = 0;
    for (std::size_t k = l.begin; k < l.end; ++k) {
      const Char& c = chars[k];
      l.width += c.advance;
      const FontMetrics& m = atlas.metrics(c.style->bold);
      l.ascent = std::max(l.ascent, m.ascent * c.scale);
      l.descent = std::min(l.descent, m.descent * c.scale);
      l.gap = std::max(l.gap, m.lineGap * c.scale);
    }
    if (l.begin == l.end) {  // an empty line keeps the height of the text around it
      const Char& c = chars[std::min(l.begin, chars.size() - 1)];
      const FontMetrics& m = atlas.metrics(c.style->bold);
      l.ascent = m.ascent * c.scale;
      l.descent = m.descent * c.scale;
      l.gap = m.lineGap * c.scale;
    }
    // Trailing spaces do not count for alignment.
    for (std::size_t k = l.end; k > l.begin && chars[k - 1].cp == ' '; --k) l.width -= chars[k - 1].advance;
    total += l.ascent - l.descent + l.gap;
  }
  if (!lines.empty()) total -= lines.back().gap;

  const int a = static_cast<int>(alignment);
  const int column = a % 3, row = a / 3;  // column: left, centre, right; row: upper, middle, lower
  float y = rect.yMax();
  if (row == 1) y = rect.yMax() - (rect.height - total) * 0.5f;
  else if (row == 2) y = rect.yMin() + total;

  for (const Line& l : lines) {
    const float baseline = y - l.ascent;
    float pen = rect.xMin();
    if (column == 1) pen = rect.xMin() + (rect.width - l.width) * 0.5f;
    else if (column == 2) pen = rect.xMax() - l.width;
    for (std::size_t k = l.begin; k < l.end; ++k) {
      const Char& c = chars[k];
      if (c.cp != ' ') {
        const Glyph& g = atlas.glyph(c.cp, c.style->bold);
        if (g.x1 > g.x0) {
          GlyphQuad q;
          q.min = {pen + g.x0 * c.scale, baseline + g.y0 * c.scale};
          q.max = {pen + g.x1 * c.scale, baseline + g.y1 * c.scale};
          q.u0 = g.u0;
          q.v0 = g.v0;
          q.u1 = g.u1;
          q.v1 = g.v1;
          q.color = c.style->color;
          q.shear = c.style->italic ? (q.max.y - q.min.y) * 0.2f : 0;
          out.push_back(q);
        }
      }
      pen += c.advance;
    }
    y -= l.ascent - l.descent + l.gap;
  }
}

}  // namespace eng::gfx
