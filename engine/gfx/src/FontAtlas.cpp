#include "engine/gfx/FontAtlas.h"
#include "engine/core/FileText.h"


#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

namespace eng::gfx {

namespace {

// Latin-1 plus the punctuation and symbols UI strings use.
const std::uint32_t kExtra[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190,
                                0x2191, 0x2192, 0x2193, 0x2605, 0x2713, 0x2715, 0x25B6, 0x23F8};
constexpr int kWhiteRows = 8;  // rows kept free at the bottom of the atlas for the white block

Result<std::vector<unsigned char>> readFile(const std::string& path) {
  if (!fileExists(path)) return Result<std::vector<unsigned char>>::fail("cannot open font " + path);
  auto text = readFileText(path);
  if (!text) return text.status();
  return std::vector<unsigned char>(text.value().begin(), text.value().end());
}

}  // namespace

Result<FontAtlas> FontAtlas::build(const FontAtlasSettings& s) {
  auto regularFile = readFile(s.regularPath);
  if (!regularFile) return regularFile.status();
  std::vector<unsigned char> boldBytes;
  if (!s.boldPath.empty()) {
    auto b = readFile(s.boldPath);
    if (!b) return b.status();
    boldBytes = std::move(b.value());
  }

  FontAtlas atlas;
  atlas.size_ = s.atlasSize;
  atlas.bakePixels_ = s.bakePixels;
  atlas.pixels_.assign(static_cast<std::size_t>(s.atlasSize * s.atlasSize), 0);

  std::vector<int> codepoints;
  for (int c = 32; c < 127; ++c) codepoints.push_back(c);
  for (int c = 160; c < 256; ++c) codepoints.push_back(c);
  for (auto c : kExtra) codepoints.push_back(static_cast<int>(c));

  stbtt_pack_context pack;
  // Padding keeps neighbouring glyphs apart in the smaller mip levels.
  if (!stbtt_PackBegin(&pack, atlas.pixels_.data(), s.atlasSize, s.atlasSize - kWhiteRows, s.atlasSize, 4, nullptr))
    return Result<FontAtlas>::fail("cannot start the font atlas");
  stbtt_PackSetOversampling(&pack, 1, 1);

  struct Face {
    const std::vector<unsigned char>* bytes;
    std::unordered_map<std::uint32_t, Glyph>* glyphs;
    FontMetrics* metrics;
    const std::string* path;
  };
  const std::vector<unsigned char>& boldSource = boldBytes.empty() ? regularFile.value() : boldBytes;
  const Face faces[2] = {{&regularFile.value(), &atlas.regular_, &atlas.regularMetrics_, &s.regularPath},
                         {&boldSource, &atlas.bold_, &atlas.boldMetrics_, &s.boldPath}};
  for (const Face& f : faces) {
    std::vector<stbtt_packedchar> chars(codepoints.size());
    stbtt_pack_range range{};
    range.font_size = s.bakePixels;
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = chars.data();
    if (!stbtt_PackFontRanges(&pack, f.bytes->data(), 0, &range, 1)) {
      stbtt_PackEnd(&pack);
      return Result<FontAtlas>::fail("font atlas too small for " + *f.path);
    }
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, f.bytes->data(), stbtt_GetFontOffsetForIndex(f.bytes->data(), 0))) {
      stbtt_PackEnd(&pack);
      return Result<FontAtlas>::fail("not a font: " + *f.path);
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, s.bakePixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    *f.metrics = {static_cast<float>(ascent) * scale, static_cast<float>(descent) * scale, static_cast<float>(gap) * scale};
    const float inv = 1.0f / static_cast<float>(s.atlasSize);
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
      const stbtt_packedchar& c = chars[i];
      // Characters the face does not have come back empty; leave them to the fallback.
      if (c.x1 == c.x0 && codepoints[i] != ' ' && codepoints[i] != 160) continue;
      Glyph g;
      g.x0 = c.xoff;
      g.x1 = c.xoff2;
      g.y0 = -c.yoff2;  // stb's y runs down from the baseline
      g.y1 = -c.yoff;
      g.u0 = static_cast<float>(c.x0) * inv;
      g.u1 = static_cast<float>(c.x1) * inv;
      g.v0 = static_cast<float>(c.y1) * inv;
      g.v1 = static_cast<float>(c.y0) * inv;
      g.advance = c.xadvance;
      f.glyphs->emplace(static_cast<std::uint32_t>(codepoints[i]), g);
    }
  }
  stbtt_PackEnd(&pack);

  // The white block, clear of the glyphs' padding.
  const int y0 = s.atlasSize - kWhiteRows + 1;
  for (int y = y0; y < y0 + 6; ++y)
    for (int x = 1; x < 7; ++x) atlas.pixels_[static_cast<std::size_t>(y * s.atlasSize + x)] = 255;
  atlas.whiteUv_ = {4.0f / static_cast<float>(s.atlasSize), (static_cast<float>(y0) + 3.0f) / static_cast<float>(s.atlasSize)};
  if (!atlas.regular_.count('?')) return Result<FontAtlas>::fail("font has no '?': " + s.regularPath);
  return atlas;
}

const Glyph& FontAtlas::glyph(std::uint32_t cp, bool bold) const {
  const auto& table = bold ? bold_ : regular_;
  if (auto it = table.find(cp); it != table.end()) return it->second;
  if (auto it = regular_.find(cp); it != regular_.end()) return it->second;
  return table.at('?');
}

}  // namespace eng::gfx
