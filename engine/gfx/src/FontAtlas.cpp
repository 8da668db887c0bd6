#include "engine/gfx/FontAtlas.h"

#include "FontAtlasImpl.h"

namespace eng::gfx {

std::vector<FontFace> FontAtlasSettings::defaultFaces() {
#ifdef __EMSCRIPTEN__
  // The page packs the UI face and subsets of the Japanese and emoji fonts (scripts/web).
  return {
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
      {"/fonts/NotoSansCJKjp-Subset.otf", ""},
      {"/fonts/Symbola-Subset.ttf", ""},
  };
#else
  const std::string noto = "/usr/share/fonts/truetype/noto/";
  auto notoFace = [&](const char* family) {
    return FontFace{noto + family + "-Regular.ttf", noto + family + "-Bold.ttf"};
  };
  return {
      // The UI's own face: Latin, Greek and Cyrillic in the look the screens were laid out in.
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
      notoFace("NotoSans"),  // the rest of Latin, Greek and Cyrillic
      notoFace("NotoSansArabic"),
      notoFace("NotoSansHebrew"),
      notoFace("NotoSansDevanagari"),
      notoFace("NotoSansThai"),
      notoFace("NotoSansArmenian"),
      notoFace("NotoSansGeorgian"),
      // Chinese, Japanese and Korean; face 0 of the collection draws Japanese forms.
      {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 0},
      // Emoji and symbols, in outline: drawn in the text's colour like any glyph.
      {"/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf", ""},
  };
#endif
}

FontAtlas::FontAtlas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontAtlas::FontAtlas(FontAtlas&&) noexcept = default;
FontAtlas& FontAtlas::operator=(FontAtlas&&) noexcept = default;
FontAtlas::~FontAtlas() = default;

Result<FontAtlas> FontAtlas::build(const FontAtlasSettings& settings) {
  auto impl = openFonts(settings);
  if (!impl) return impl.status();
  return FontAtlas(std::move(impl.value()));
}

void FontAtlas::shape(std::string_view utf8, bool bold, std::vector<ShapedGlyph>& out) const {
  impl_->shape(utf8, bold, out);
}
void FontAtlas::lineBreaks(std::string_view utf8, std::vector<bool>& out) const { impl_->lineBreaks(utf8, out); }
bool FontAtlas::has(std::uint32_t codepoint) const { return impl_->has(codepoint); }
const FontMetrics& FontAtlas::metrics(bool bold) const { return impl_->metrics[bold ? 1 : 0]; }
float FontAtlas::bakePixels() const { return impl_->bakePixels; }
int FontAtlas::size() const { return impl_->texture.size(); }
const std::vector<std::uint8_t>& FontAtlas::pixels() const { return impl_->texture.pixels(); }
Vector2 FontAtlas::whiteUv() const { return impl_->texture.whiteUv(); }
std::uint64_t FontAtlas::version() const { return impl_->texture.version(); }
std::uint64_t FontAtlas::layoutEpoch() const { return impl_->texture.layoutEpoch(); }

FontAtlasStats FontAtlas::stats() const {
  const GlyphTexture& t = impl_->texture;
  return {t.size(), t.glyphCount(), t.grown(), t.emptied(), impl_->facesOpen(), t.bytes() + impl_->cacheBytes()};
}

}  // namespace eng::gfx
