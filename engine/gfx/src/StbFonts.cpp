// The browser build's font backend: the chain's first face alone, rasterised with
// stb_truetype one character at a time (no shaping, no fallback), wrapping at spaces.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <cmath>
#include <vector>

#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/ui/Utf8.h"
#include "FontAtlasImpl.h"

namespace eng::gfx {

namespace {

// info keeps a pointer into bytes, so bytes must stay unchanged for as long as info is used.
struct StbFace {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  float scale = 0;
};

// Reads one font file into f. scale turns font units into bake pixels so that ascent to descent
// spans bakePixels: ascent 1600 and descent -400 at 50 pixels give 50 / 2000 = 0.025.
Status load(const std::string& path, float bakePixels, StbFace& f) {
  if (!fileExists(path)) return Status::fail("cannot open font " + path);
  auto text = readFileText(path);
  if (!text) return text.status();
  f.bytes.assign(text.value().begin(), text.value().end());
  if (!stbtt_InitFont(&f.info, f.bytes.data(), stbtt_GetFontOffsetForIndex(f.bytes.data(), 0)))
    return Status::fail("not a font: " + path);
  f.scale = stbtt_ScaleForPixelHeight(&f.info, bakePixels);
  return {};
}

class StbFonts final : public FontAtlas::Impl {
 public:
  explicit StbFonts(const FontAtlasSettings& s) : Impl(s) {}

  Status open(const FontAtlasSettings& s) {
    if (s.faces.empty()) return Status::fail("font: no UI font given");
    if (auto st = load(s.faces[0].regularPath, bakePixels, faces_[0]); !st) return st;
    hasBold_ = !s.faces[0].boldPath.empty();
    if (hasBold_)
      if (auto st = load(s.faces[0].boldPath, bakePixels, faces_[1]); !st) return st;
    for (int b = 0; b < 2; ++b) {
      // Without a bold face both metrics entries come from the regular one, so callers can ask for
      // bold either way.
      const StbFace& f = faces_[hasBold_ ? b : 0];
      int ascent = 0, descent = 0, gap = 0;
      stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
      metrics[b] = {static_cast<float>(ascent) * f.scale, static_cast<float>(descent) * f.scale, static_cast<float>(gap) * f.scale};
    }
    // shape puts '?' in place of characters the font lacks, so a font without it is refused.
    if (!stbtt_FindGlyphIndex(&faces_[0].info, '?')) return Status::fail("font has no '?': " + s.faces[0].regularPath);
    return {};
  }

  // Decodes UTF-8 and adds one glyph per character, tagged with the byte offset where the
  // character starts. Glyphs not yet in the texture are rasterised on the way.
  void shape(std::string_view s, bool bold, std::vector<ShapedGlyph>& out) override {
    const StbFace& f = faces_[bold && hasBold_ ? 1 : 0];
    for (std::size_t i = 0; i < s.size();) {
      const auto at = static_cast<std::uint32_t>(i);
      std::uint32_t cp = '?';
      // A length of 0 means no sequence can be read here: the byte is shown as '?' and skipped
      // alone, so the loop always moves on.
      if (const std::size_t n = ui::utf8::sequenceLength(s, i); n == 0) {
        ++i;
      } else {
        auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i + k])); };
        // The lead byte gives its payload bits and each later byte adds six: C3 A9 gives 3, then 3
        // << 6 | 0x29 = 0xE9.
        cp = n == 1 ? byte(0) : n == 2 ? byte(0) & 0x1F : n == 3 ? byte(0) & 0x0F : byte(0) & 0x07;
        for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (byte(k) & 0x3F);
        i += n;
      }
      int gid = stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp));
      if (!gid) gid = stbtt_FindGlyphIndex(&f.info, '?');
      // Bit 32 tells bold from regular, because the two faces number their glyphs separately and
      // the ids would clash.
      const std::uint64_t key = (static_cast<std::uint64_t>(bold && hasBold_) << 32) | static_cast<std::uint32_t>(gid);
      const GlyphTexture::Entry* e = texture.find(key);
      out.push_back({texture.glyph(e ? *e : rasterise(f, key, gid)), at});
    }
  }

  void lineBreaks(std::string_view s, std::vector<bool>& out) override {
    // One entry per byte and one for the end; out[i] says that a line may start at byte i. For "a
    // b" only out[2] is true.
    out.assign(s.size() + 1, false);
    for (std::size_t i = 1; i <= s.size(); ++i) out[i] = s[i - 1] == ' ';
  }
  bool has(std::uint32_t cp) override { return stbtt_FindGlyphIndex(&faces_[0].info, static_cast<int>(cp)) != 0; }
  int facesOpen() const override { return hasBold_ ? 2 : 1; }
  std::size_t cacheBytes() const override { return faces_[0].bytes.size() + faces_[1].bytes.size(); }

 private:
  const GlyphTexture::Entry& rasterise(const StbFace& f, std::uint64_t key, int gid) {
    GlyphTexture::Entry e;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&f.info, gid, &advance, &bearing);
    e.advance = static_cast<float>(advance) * f.scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&f.info, gid, f.scale, f.scale, &x0, &y0, &x1, &y1);
    e.w = x1 - x0;
    e.h = y1 - y0;
    e.left = static_cast<float>(x0);
    e.top = static_cast<float>(-y0);  // stb's y runs down from the baseline
    // A glyph without an outline, such as a space, has an empty box. It gets no pixels but is
    // still added, so its advance is found next time.
    std::vector<unsigned char> bitmap(static_cast<std::size_t>(std::max(e.w, 0) * std::max(e.h, 0)));
    if (!bitmap.empty()) stbtt_MakeGlyphBitmap(&f.info, bitmap.data(), e.w, e.h, e.w, f.scale, f.scale, gid);
    return texture.add(key, e, bitmap.data(), e.w);
  }

  StbFace faces_[2];
  bool hasBold_ = false;
};

}  // namespace

Result<std::unique_ptr<FontAtlas::Impl>> openFonts(const FontAtlasSettings& settings) {
  auto fonts = std::make_unique<StbFonts>(settings);
  // On failure the half-opened object is destroyed here and only the status goes back.
  if (auto s = fonts->open(settings); !s) return s;
  return std::unique_ptr<FontAtlas::Impl>(std::move(fonts));
}

}  // namespace eng::gfx
