// The font atlas's backend: what shapes and rasterises (FreeTypeFonts.cpp: FreeType, HarfBuzz,
// and ICU's line breaking where the build has ICU).
#pragma once
#include <memory>

#include "engine/gfx/FontAtlas.h"
#include "GlyphTexture.h"

namespace eng::gfx {

struct FontAtlas::Impl {
  Impl(const FontAtlasSettings& s) : texture(s.atlasSize, s.maxAtlasSize), bakePixels(s.bakePixels) {}
  virtual ~Impl() = default;
  virtual void shape(std::string_view utf8, bool bold, std::vector<ShapedGlyph>& out) = 0;
  virtual void lineBreaks(std::string_view utf8, std::vector<bool>& out) = 0;
  virtual bool has(std::uint32_t codepoint) = 0;
  virtual int facesOpen() const = 0;
  virtual std::size_t cacheBytes() const = 0;

  GlyphTexture texture;
  float bakePixels;
  FontMetrics metrics[2];  // regular, bold
};

// Opens the faces of `settings`; fails when none opens.
Result<std::unique_ptr<FontAtlas::Impl>> openFonts(const FontAtlasSettings& settings);

}  // namespace eng::gfx
