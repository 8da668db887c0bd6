// TextFit: how a Text sits in its rect once laid out with the UI font: the size it is drawn
// at (a best-fit text shrinks until it fits, down to its minimum size) and whether its glyphs
// stay inside the rect. The UI renderer draws at the size this gives; the layout checks use
// it to find labels that are clipped or run over.
#pragma once
#include "engine/gfx/FontAtlas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace eng::gfx {

struct TextFit {
  float fontScale = 1;  // share of the Text's sizes it is drawn at (below 1 when best fit shrank it)
  bool fits = true;     // every glyph lies inside the rect
  ui::Rect bounds;      // the glyphs' extent, in the rect's units; empty for no glyphs
};

// `rect` and `sizeScale` as the renderer draws the Text: output units and output units per
// canvas unit.
TextFit fitText(const FontAtlas& atlas, const ui::Text& text, const ui::Rect& rect, float sizeScale);

}  // namespace eng::gfx
