// Text layout for the UI renderer: styled runs to glyph quads inside a rect, with word wrap,
// line breaks and the Text's alignment. Output units are the rect's (screen pixels for a
// screen-space canvas, canvas units for a world-space one), y up.
#pragma once
#include <vector>

#include "engine/gfx/FontAtlas.h"
#include "engine/math/Color.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace eng::gfx {

struct GlyphQuad {
  Vector2 min, max;              // lower-left and upper-right corners
  float u0, v0, u1, v1;          // atlas coordinates at min and max
  Color color;
  float shear = 0;               // italic: the top edge moves right by this much
};

// `sizeScale` turns the runs' sizes (canvas units) into output units. Lines wrap where the
// text may break (after spaces; between CJK characters) when they would overflow the rect's
// width; text may still overflow the rect's height. Glyphs not drawn before are rasterised
// into the atlas, which may move the ones already handed out (FontAtlas::layoutEpoch).
void layoutText(const FontAtlas& atlas, const std::vector<ui::TextRun>& runs, const ui::Rect& rect,
                ui::TextAlignment alignment, float sizeScale, std::vector<GlyphQuad>& out);

}  // namespace eng::gfx
