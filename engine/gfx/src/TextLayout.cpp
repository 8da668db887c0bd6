#include "TextLayout.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace eng::gfx {

namespace {

// One shaped glyph of the text, or a line break.
struct Item {
  ShapedGlyph shaped;
  const ui::TextStyle* style;
  float scale;    // output units per bake pixel
  float advance;  // output units
  std::uint32_t at;  // byte offset in the whole text (all runs)
  bool newline = false;
  bool space = false;
};

struct Line {
  std::size_t begin = 0, end = 0;  // [begin, end) into the items
  float width = 0;
  float ascent = 0, descent = 0, gap = 0;  // output units; descent negative
};

}  // namespace

void layoutText(const FontAtlas& atlas, const std::vector<ui::TextRun>& runs, const ui::Rect& rect,
                ui::TextAlignment alignment, float sizeScale, std::vector<GlyphQuad>& out) {
  // Each run is shaped a line at a time; the whole text is kept for finding where it may wrap.
  std::string all;
  std::vector<Item> items;
  std::vector<ShapedGlyph> shaped;
  for (const auto& run : runs) {
    const float scale = run.style.size * sizeScale / atlas.bakePixels();
    if (scale <= 0) continue;
    const std::string_view text = run.text;
    for (std::size_t begin = 0; begin <= text.size();) {
      std::size_t end = text.find('\n', begin);
      if (end == std::string_view::npos) end = text.size();
      const std::string_view piece = text.substr(begin, end - begin);
      const auto base = static_cast<std::uint32_t>(all.size() + begin);
      shaped.clear();
      atlas.shape(piece, run.style.bold, shaped);
      for (const ShapedGlyph& g : shaped)
        items.push_back({g, &run.style, scale, g.glyph.advance * scale, base + g.cluster, false, piece[g.cluster] == ' '});
      if (end < text.size()) items.push_back({{}, &run.style, scale, 0, static_cast<std::uint32_t>(all.size() + end), true, false});
      begin = end + 1;
    }
    all += text;
  }
  if (items.empty()) return;

  // Break into lines: at '\n', and where the width runs out at the last place the text may
  // wrap. ASCII wraps after spaces; around other characters the Unicode line-breaking rules
  // decide, so Chinese and Japanese wrap between characters.
  std::vector<bool> breaks;
  auto mayStartAt = [&](std::size_t k) {
    const Item& c = items[k];
    const Item& before = items[k - 1];
    if (c.space || before.newline) return false;
    if (before.space) return true;
    if (static_cast<unsigned char>(all[c.at]) < 0x80 && static_cast<unsigned char>(all[before.at]) < 0x80) return false;
    if (c.at == before.at) return false;  // inside a cluster: a base and its marks stay together
    if (breaks.empty()) atlas.lineBreaks(all, breaks);
    return static_cast<bool>(breaks[c.at]);
  };
  std::vector<Line> lines;
  const float maxWidth = rect.width;
  Line line;
  std::size_t lastBreak = SIZE_MAX;  // the latest item the current line may end before
  bool ink = false;                  // the current line has more than spaces
  float x = 0;
  auto finish = [&](std::size_t end, std::size_t next) {
    line.end = end;
    lines.push_back(line);
    line = {};
    line.begin = next;
    lastBreak = SIZE_MAX;
    ink = false;
    x = 0;
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& c = items[i];
    if (c.newline) {
      finish(i, i + 1);
      continue;
    }
    if (maxWidth > 0 && ink && i > line.begin && mayStartAt(i)) lastBreak = i;
    if (maxWidth > 0 && x + c.advance > maxWidth && !c.space && lastBreak != SIZE_MAX) {
      // Wrap there; spaces before it stay at the end of this line, where they do not count.
      const std::size_t resume = lastBreak;
      finish(resume, resume);
      for (std::size_t k = resume; k < i; ++k) {
        x += items[k].advance;
        ink = ink || !items[k].space;
      }
    }
    ink = ink || !c.space;
    x += c.advance;
  }
  finish(items.size(), items.size());

  float total = 0;
  for (auto& l : lines) {
    l.width = 0;
    for (std::size_t k = l.begin; k < l.end; ++k) {
      const Item& c = items[k];
      l.width += c.advance;
      const FontMetrics& m = atlas.metrics(c.style->bold);
      l.ascent = std::max(l.ascent, m.ascent * c.scale);
      l.descent = std::min(l.descent, m.descent * c.scale);
      l.gap = std::max(l.gap, m.lineGap * c.scale);
    }
    if (l.begin == l.end) {  // an empty line keeps the height of the text around it
      const Item& c = items[std::min(l.begin, items.size() - 1)];
      const FontMetrics& m = atlas.metrics(c.style->bold);
      l.ascent = m.ascent * c.scale;
      l.descent = m.descent * c.scale;
      l.gap = m.lineGap * c.scale;
    }
    // Trailing spaces do not count for alignment.
    for (std::size_t k = l.end; k > l.begin && items[k - 1].space; --k) l.width -= items[k - 1].advance;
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
      const Item& c = items[k];
      const Glyph& g = c.shaped.glyph;
      if (!c.space && g.x1 > g.x0) {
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
      pen += c.advance;
    }
    y -= l.ascent - l.descent + l.gap;
  }
}

}  // namespace eng::gfx
