// FontAtlas: the UI's text stack. A chain of font files (the UI face first, then faces for
// the scripts it lacks: Noto for Latin, Greek, Cyrillic and more, Noto CJK, Symbola for
// emoji) shapes text with HarfBuzz, one run per font, and rasterises glyphs with FreeType
// into one single-channel coverage texture as they are first drawn. The texture grows when
// full, up to maxAtlasSize, and then starts again empty (the next frame fills it with what
// it draws). It also holds a small white block, so panels and text share one texture and one
// draw call. Built by the renderer; usable without a GL context. Not thread-safe: the UI is
// drawn and measured on the main thread.
//
// The browser build has the same stack over a smaller chain (the UI face, and subsets of the
// Japanese and emoji fonts that the page packs) and wraps by a smaller rule than ICU's.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/math/Vector3.h"

namespace eng::gfx {

// One font of the chain. A missing file is logged once as an error and skipped; the others
// still draw.
struct FontFace {
  std::string regularPath;
  std::string boldPath;  // empty: bold is the regular face made heavier
  int faceIndex = 0;     // inside a collection (.ttc): 0 is the Japanese face of Noto CJK
};

struct FontAtlasSettings {
  // Tried in order for each character; the first face that has it draws it. The first face
  // that opens sets the line height and the look of Latin text.
  std::vector<FontFace> faces = defaultFaces();
  float bakePixels = 48;   // line height (ascent - descent of the first face) glyphs are rasterised at
  int atlasSize = 1024;    // starting width and height of the texture, pixels
  int maxAtlasSize = 2048; // it doubles up to this; when that is full it is emptied and refilled

  static std::vector<FontFace> defaultFaces();
};

// One glyph at the bake size. Offsets are from the pen on the baseline, y up, in pixels.
struct Glyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad, relative to the pen
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas texture coordinates (v0 at y0)
  float advance = 0;
};

// A shaped glyph: where it sits on the line and which characters it draws.
struct ShapedGlyph {
  Glyph glyph;                // quad offsets already include the shaper's offset
  std::uint32_t cluster = 0;  // byte offset into the shaped text of the first character it draws
};

struct FontMetrics {
  float ascent = 0, descent = 0, lineGap = 0;  // pixels at the bake size; descent is negative
};

// Counters for the memory benchmark and the debug dump.
struct FontAtlasStats {
  int size = 0;              // texture width and height now, pixels
  int glyphs = 0;            // rasterised and held
  int grown = 0;             // times the texture doubled
  int emptied = 0;           // times it was full at its largest and started again
  int facesOpen = 0;         // font files opened so far (fallbacks open on first use)
  std::size_t bytes = 0;     // the texture's pixels plus the glyph and shaping caches
};

class FontAtlas {
 public:
  // Fails only when no face of the chain can be opened.
  static Result<FontAtlas> build(const FontAtlasSettings& settings = {});
  FontAtlas(FontAtlas&&) noexcept;
  FontAtlas& operator=(FontAtlas&&) noexcept;
  ~FontAtlas();

  // Shapes one line of text in one style (no '\n') and appends its glyphs, left to right, to
  // `out`. Characters no face has draw as '?'; invalid UTF-8 bytes too. Rasterises glyphs it
  // has not drawn before, so the texture may change (see layoutEpoch and version).
  void shape(std::string_view utf8, bool bold, std::vector<ShapedGlyph>& out) const;
  // Where the text may wrap: `out[i]` is true when a line may start at byte i (UAX #14, so
  // between CJK characters too). Sized utf8.size() + 1.
  void lineBreaks(std::string_view utf8, std::vector<bool>& out) const;
  // Whether some face of the chain has the character.
  bool has(std::uint32_t codepoint) const;

  const FontMetrics& metrics(bool bold) const;
  float bakePixels() const;
  int size() const;
  // size() x size() coverage bytes, top row first (texture row 0 is v = 0).
  const std::vector<std::uint8_t>& pixels() const;
  // A texture coordinate inside the white block.
  Vector2 whiteUv() const;
  // Changes whenever pixels() does: the texture needs uploading again.
  std::uint64_t version() const;
  // Changes when glyphs already handed out move (the texture grew or was emptied): quads
  // built before hold stale texture coordinates and must be built again.
  std::uint64_t layoutEpoch() const;
  FontAtlasStats stats() const;

  struct Impl;

 private:
  explicit FontAtlas(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::gfx
