// FontAtlas: the UI font rasterised once at start-up into one single-channel texture (regular
// and bold faces, Latin-1 and common punctuation), with the glyph metrics the text layout
// places quads by. The atlas also holds a small white block, so panels and text share one
// texture and one draw call. Built by the renderer; usable without a GL context.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Result.h"
#include "engine/math/Vector3.h"

namespace eng::gfx {

struct FontAtlasSettings {
  std::string regularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string boldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";  // empty: bold uses regular
  float bakePixels = 48;  // glyph height the atlas is rasterised at; other sizes scale it
  int atlasSize = 1024;   // width and height of the atlas, pixels
};

// One glyph at the bake size. Offsets are from the pen on the baseline, y up, in pixels.
struct Glyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad, relative to the pen
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas texture coordinates (v0 at y0)
  float advance = 0;
};

struct FontMetrics {
  float ascent = 0, descent = 0, lineGap = 0;  // pixels at the bake size; descent is negative
};

class FontAtlas {
 public:
  static Result<FontAtlas> build(const FontAtlasSettings& settings = {});

  int size() const { return size_; }
  // size() x size() coverage bytes, top row first (texture row 0 is v = 0).
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  float bakePixels() const { return bakePixels_; }
  // The glyph for a code point; characters the atlas lacks show as '?'.
  const Glyph& glyph(std::uint32_t codepoint, bool bold) const;
  bool has(std::uint32_t codepoint) const { return regular_.count(codepoint) != 0; }
  const FontMetrics& metrics(bool bold) const { return bold ? boldMetrics_ : regularMetrics_; }
  // A texture coordinate inside the white block.
  Vector2 whiteUv() const { return whiteUv_; }

 private:
  int size_ = 0;
  float bakePixels_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::unordered_map<std::uint32_t, Glyph> regular_, bold_;
  FontMetrics regularMetrics_, boldMetrics_;
  Vector2 whiteUv_;
};

}  // namespace eng::gfx
