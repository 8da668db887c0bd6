// The native font backend: FreeType rasterises, HarfBuzz shapes, ICU finds line breaks.
// Fallback faces are opened the first time a character reaches them, so Latin text never
// pays for the CJK collection.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>
#if TIPTOE_ICU_LINE_BREAKS
#include <unicode/brkiter.h>
#include <unicode/utext.h>
#endif

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/ui/Utf8.h"
#include "FontAtlasImpl.h"

namespace eng::gfx {

namespace {

// Shaped lines remembered, by style and text; the UI shapes the same labels every frame.
constexpr std::size_t kShapeCacheLines = 4096;

struct Char {
  std::uint32_t cp;
  std::uint32_t offset;  // byte offset in the text
};

std::vector<Char> decode(std::string_view s) {
  std::vector<Char> chars;
  chars.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == '\r') {  // line ends written the Windows way draw nothing
      ++i;
      continue;
    }
    const std::size_t n = ui::utf8::sequenceLength(s, i);
    if (n == 0) {  // an invalid byte reads as '?'
      chars.push_back({'?', static_cast<std::uint32_t>(i)});
      ++i;
      continue;
    }
    auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i + k])); };
    std::uint32_t cp = n == 1 ? byte(0) : n == 2 ? byte(0) & 0x1F : n == 3 ? byte(0) & 0x0F : byte(0) & 0x07;
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (byte(k) & 0x3F);
    chars.push_back({cp, static_cast<std::uint32_t>(i)});
    i += n;
  }
  return chars;
}

// Unicode's Default_Ignorable_Code_Point: drawn as nothing (joiners, variation selectors,
// direction marks, tags).
bool ignorable(std::uint32_t cp) {
  struct Range {
    std::uint32_t first, last;
  };
  static constexpr Range kRanges[] = {{0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},
                                      {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E},
                                      {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
                                      {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8},   {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
                                      {0xE0000, 0xE0FFF}};
  for (const Range& r : kRanges)
    if (cp >= r.first && cp <= r.last) return true;
  return false;
}

// Characters that belong to the one before them: combining marks, the invisible ones, and
// emoji skin-tone modifiers. They are shaped in their base's font when it has them.
bool attaches(std::uint32_t cp) {
  if (cp < 0x300) return cp == 0xAD;  // below the first combining marks: the common case, and cheap
  const hb_unicode_general_category_t c = hb_unicode_general_category(hb_unicode_funcs_get_default(), cp);
  return c == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || c == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK ||
         c == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK || ignorable(cp) || (cp >= 0x1F3FB && cp <= 0x1F3FF);
}

// One font file at the atlas's em size, with its HarfBuzz font.
struct OpenFace {
  FT_Face face = nullptr;
  hb_font_t* font = nullptr;
  ~OpenFace() {
    if (font) hb_font_destroy(font);  // releases the FT_Face it references
    else if (face) FT_Done_Face(face);
  }
};

// A cached shaped glyph, before texture coordinates are looked up.
struct Placed {
  std::uint64_t key;
  float dx, dy, advance;  // bake pixels
  std::uint32_t cluster;
};

class FreeTypeFonts final : public FontAtlas::Impl {
 public:
  explicit FreeTypeFonts(const FontAtlasSettings& s) : Impl(s), specs_(s.faces) {}
  ~FreeTypeFonts() override {
    faces_.clear();
    if (library_) FT_Done_FreeType(library_);
    if (buffer_) hb_buffer_destroy(buffer_);
  }

  Status open();
  void shape(std::string_view utf8, bool bold, std::vector<ShapedGlyph>& out) override;
  void lineBreaks(std::string_view utf8, std::vector<bool>& out) override;
  bool has(std::uint32_t cp) override {
    for (std::size_t i = 0; i < specs_.size(); ++i)
      if (covers(i, cp)) return true;
    return false;
  }
  int facesOpen() const override {
    return static_cast<int>(std::count_if(faces_.begin(), faces_.end(), [](const auto& f) { return f && f->face; }));
  }
  std::size_t cacheBytes() const override { return shapedBytes_; }

 private:
  // Slot 2i is face i's regular file, 2i + 1 its bold one.
  OpenFace* face(std::size_t slot);
  bool covers(std::size_t chainIndex, std::uint32_t cp) {
    OpenFace* f = face(chainIndex * 2);
    return f && FT_Get_Char_Index(f->face, cp) != 0;
  }
  // The chain index drawing `cp`, or -1.
  int faceFor(std::uint32_t cp) {
    for (std::size_t i = 0; i < specs_.size(); ++i)
      if (covers(i, cp)) return static_cast<int>(i);
    return -1;
  }
  void shapeRun(const std::vector<Char>& chars, std::size_t begin, std::size_t end, int chainIndex, hb_script_t script, bool bold,
                std::vector<Placed>& out);
  const GlyphTexture::Entry& rasterise(std::uint64_t key);
  const std::vector<Placed>& shaped(std::string_view utf8, bool bold);

  std::vector<FontFace> specs_;
  std::vector<std::unique_ptr<OpenFace>> faces_;  // by slot; null until first asked for
  std::vector<bool> tried_;                       // by slot
  FT_Library library_ = nullptr;
  hb_buffer_t* buffer_ = nullptr;
  FT_F26Dot6 emSize_ = 0;  // the primary face's em at the bake size, 26.6 pixels
  int primary_ = -1;       // chain index of the first face that opened
  std::unordered_map<std::string, std::vector<Placed>> shaped_;
  std::size_t shapedBytes_ = 0;  // held by shaped_, roughly: keys, glyphs and the map's nodes
#if TIPTOE_ICU_LINE_BREAKS
  std::unique_ptr<icu::BreakIterator> breaker_;
#endif
};

// Keys: slot in bits 40.., "made heavier" at bit 32, the glyph index below.
std::uint64_t glyphKey(std::size_t slot, bool embolden, std::uint32_t gid) {
  return (static_cast<std::uint64_t>(slot) << 40) | (static_cast<std::uint64_t>(embolden) << 32) | gid;
}

Status FreeTypeFonts::open() {
  if (FT_Init_FreeType(&library_)) return Status::fail("cannot start FreeType");
  buffer_ = hb_buffer_create();
  faces_.resize(specs_.size() * 2);
  tried_.assign(specs_.size() * 2, false);
  // Every file is looked for now, so a missing one is told once, at start-up.
  for (std::size_t i = 0; i < specs_.size(); ++i)
    for (const std::string* path : {&specs_[i].regularPath, &specs_[i].boldPath})
      if (!path->empty() && !fileExists(*path)) {
        Log::error("font: cannot open " + *path + ": no such file; its characters are drawn by the other fonts");
        tried_[i * 2 + (path == &specs_[i].boldPath ? 1 : 0)] = true;
      }
  for (std::size_t i = 0; i < specs_.size() && primary_ < 0; ++i) {
    if (tried_[i * 2]) continue;
    FT_Face probe = nullptr;
    if (FT_New_Face(library_, specs_[i].regularPath.c_str(), specs_[i].faceIndex, &probe)) {
      Log::error("font: " + specs_[i].regularPath + " is not a font file FreeType can read");
      tried_[i * 2] = true;
      continue;
    }
    // The bake size is a line height, ascent to descent, as the screens were laid out with.
    const double height = static_cast<double>(probe->ascender - probe->descender);
    emSize_ = static_cast<FT_F26Dot6>(std::lround(bakePixels * probe->units_per_EM / (height > 0 ? height : probe->units_per_EM) * 64));
    FT_Done_Face(probe);
    primary_ = static_cast<int>(i);
  }
  if (primary_ < 0) return Status::fail("font: none of the " + std::to_string(specs_.size()) + " UI fonts can be opened");
  for (int bold = 0; bold < 2; ++bold) {
    OpenFace* f = face(static_cast<std::size_t>(primary_) * 2 + static_cast<std::size_t>(bold));
    if (!f) f = face(static_cast<std::size_t>(primary_) * 2);
    const FT_Size_Metrics& m = f->face->size->metrics;
    const float scale = static_cast<float>(m.y_scale) / 65536.0f / 64.0f;  // font units to pixels
    metrics[bold] = {static_cast<float>(f->face->ascender) * scale, static_cast<float>(f->face->descender) * scale,
                     static_cast<float>(f->face->height - f->face->ascender + f->face->descender) * scale};
  }
  if (!covers(static_cast<std::size_t>(primary_), '?'))
    return Status::fail("font has no '?': " + specs_[static_cast<std::size_t>(primary_)].regularPath);
  return {};
}

OpenFace* FreeTypeFonts::face(std::size_t slot) {
  if (faces_[slot]) return faces_[slot].get();
  if (tried_[slot]) return nullptr;
  tried_[slot] = true;
  const FontFace& spec = specs_[slot / 2];
  const std::string& path = slot % 2 ? spec.boldPath : spec.regularPath;
  if (path.empty()) return nullptr;
  auto f = std::make_unique<OpenFace>();
  if (FT_New_Face(library_, path.c_str(), spec.faceIndex, &f->face)) {
    f->face = nullptr;
    Log::error("font: " + path + " is not a font file FreeType can read; its characters are drawn by the other fonts");
    return nullptr;
  }
  FT_Set_Char_Size(f->face, 0, emSize_, 72, 72);
  f->font = hb_ft_font_create_referenced(f->face);
  FT_Done_Face(f->face);  // the HarfBuzz font holds the reference now
  // Unhinted outlines scale evenly to every size the atlas's glyphs are drawn at.
  hb_ft_font_set_load_flags(f->font, FT_LOAD_NO_HINTING);
  faces_[slot] = std::move(f);
  return faces_[slot].get();
}

void FreeTypeFonts::shapeRun(const std::vector<Char>& chars, std::size_t begin, std::size_t end, int chainIndex,
                             hb_script_t script, bool bold,
                             std::vector<Placed>& out) {
  const std::size_t regular = static_cast<std::size_t>(chainIndex) * 2;
  std::size_t slot = regular + (bold ? 1 : 0);
  OpenFace* f = face(slot);
  const bool embolden = bold && !f;
  if (!f) f = face(slot = regular);
  hb_buffer_clear_contents(buffer_);
  hb_buffer_set_content_type(buffer_, HB_BUFFER_CONTENT_TYPE_UNICODE);
  for (std::size_t i = begin; i < end; ++i) hb_buffer_add(buffer_, chars[i].cp, chars[i].offset);
  // A right-to-left run is shaped (and so joined) right to left; runs and lines keep their
  // logical order.
  hb_buffer_set_script(buffer_, script);
  hb_buffer_set_direction(buffer_, script == HB_SCRIPT_COMMON ? HB_DIRECTION_LTR : hb_script_get_horizontal_direction(script));
  hb_buffer_guess_segment_properties(buffer_);  // the language
  hb_shape(f->font, buffer_, nullptr, 0);
  unsigned n = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &n);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &n);
  // A face made heavier spreads by this much, pixels; its advance grows to match.
  const float extra = embolden ? static_cast<float>(emSize_) / 64.0f / 24.0f : 0;
  for (unsigned i = 0; i < n; ++i)
    out.push_back({glyphKey(slot, embolden, info[i].codepoint), static_cast<float>(pos[i].x_offset) / 64.0f,
                   static_cast<float>(pos[i].y_offset) / 64.0f, static_cast<float>(pos[i].x_advance) / 64.0f + extra,
                   info[i].cluster});
}

const std::vector<Placed>& FreeTypeFonts::shaped(std::string_view utf8, bool bold) {
  std::string key;
  key.reserve(utf8.size() + 1);
  key += bold ? 'b' : 'r';
  key += utf8;
  if (auto it = shaped_.find(key); it != shaped_.end()) return it->second;
  if (shaped_.size() >= kShapeCacheLines) {
    shaped_.clear();
    shapedBytes_ = 0;
  }

  std::vector<Char> chars = decode(utf8);
  std::vector<int> faceOf(chars.size());
  const int fallbackQuestion = primary_;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const std::uint32_t cp = chars[i].cp;
    // Control characters have no glyph in any font: they show as '?' without a search.
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) chars[i].cp = '?';
    int f = -1;
    const int before = i > 0 ? faceOf[i - 1] : primary_;
    if (attaches(cp)) {
      // The shaper hides an invisible character the font lacks (a joiner, a variation
      // selector), so those always stay with the character they follow.
      if (covers(static_cast<std::size_t>(before), cp) || ignorable(cp))
        f = before;
    }
    if (f < 0) f = faceFor(chars[i].cp);
    if (f < 0) {  // no face has it
      chars[i].cp = '?';
      f = fallbackQuestion;
    }
    faceOf[i] = f;
  }
  // Scripts, so "Zoë · ليلى" is a Latin run and an Arabic one. Marks go with their base.
  // Spaces, punctuation, digits and emoji go with a left-to-right script before them, and
  // are otherwise a left-to-right run of their own: lines are not reordered, so they stay
  // where they are typed, between right-to-left words shaped right to left.
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  std::vector<hb_script_t> scriptOf(chars.size(), HB_SCRIPT_COMMON);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const hb_script_t sc = hb_unicode_script(unicode, chars[i].cp);
    const hb_script_t before = i > 0 ? scriptOf[i - 1] : HB_SCRIPT_COMMON;
    if (sc == HB_SCRIPT_INHERITED) scriptOf[i] = before;
    else if (sc == HB_SCRIPT_COMMON || sc == HB_SCRIPT_UNKNOWN)
      scriptOf[i] = hb_script_get_horizontal_direction(before) == HB_DIRECTION_RTL ? HB_SCRIPT_COMMON : before;
    else scriptOf[i] = sc;
  }

  std::vector<Placed> placed;
  for (std::size_t begin = 0; begin < chars.size();) {
    std::size_t end = begin + 1;
    while (end < chars.size() && faceOf[end] == faceOf[begin] && scriptOf[end] == scriptOf[begin]) ++end;
    shapeRun(chars, begin, end, faceOf[begin], scriptOf[begin], bold, placed);
    begin = end;
  }
  shapedBytes_ += key.size() + placed.size() * sizeof(Placed) + 64;
  return shaped_.emplace(std::move(key), std::move(placed)).first->second;
}

const GlyphTexture::Entry& FreeTypeFonts::rasterise(std::uint64_t key) {
  const std::size_t slot = static_cast<std::size_t>(key >> 40);
  const bool embolden = (key >> 32) & 1;
  const auto gid = static_cast<std::uint32_t>(key & 0xffffffffu);
  GlyphTexture::Entry e;
  OpenFace* f = face(slot);
  if (!f || FT_Load_Glyph(f->face, gid, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return texture.add(key, e, nullptr, 0);
  FT_GlyphSlot g = f->face->glyph;
  if (embolden && g->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Embolden(&g->outline, emSize_ / 24);
  if (FT_Render_Glyph(g, FT_RENDER_MODE_NORMAL)) return texture.add(key, e, nullptr, 0);
  const FT_Bitmap& b = g->bitmap;
  e.w = static_cast<int>(b.width);
  e.h = static_cast<int>(b.rows);
  e.left = static_cast<float>(g->bitmap_left);
  e.top = static_cast<float>(g->bitmap_top);
  return texture.add(key, e, b.buffer, b.pitch);
}

void FreeTypeFonts::shape(std::string_view utf8, bool bold, std::vector<ShapedGlyph>& out) {
  if (utf8.empty()) return;
  // The cached line stays valid while glyphs are rasterised: rasterising never shapes.
  for (const Placed& p : shaped(utf8, bold)) {
    const GlyphTexture::Entry* e = texture.find(p.key);
    Glyph g = texture.glyph(e ? *e : rasterise(p.key));
    g.x0 += p.dx;
    g.x1 += p.dx;
    g.y0 += p.dy;
    g.y1 += p.dy;
    g.advance = p.advance;
    out.push_back({g, p.cluster});
  }
}

#if TIPTOE_ICU_LINE_BREAKS
void FreeTypeFonts::lineBreaks(std::string_view utf8, std::vector<bool>& out) {
  out.assign(utf8.size() + 1, false);
  UErrorCode status = U_ZERO_ERROR;
  if (!breaker_) {
    breaker_.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {
      breaker_.reset();
      Log::warning(std::string("text: no line breaking rules (") + u_errorName(status) + "); wrapping at spaces only");
    }
  }
  if (!breaker_) {
    for (std::size_t i = 1; i <= utf8.size(); ++i) out[i] = utf8[i - 1] == ' ';
    return;
  }
  status = U_ZERO_ERROR;
  UText* text = utext_openUTF8(nullptr, utf8.data(), static_cast<std::int64_t>(utf8.size()), &status);
  breaker_->setText(text, status);
  if (U_SUCCESS(status))
    for (std::int32_t at = breaker_->first(); at != icu::BreakIterator::DONE; at = breaker_->next())
      if (at >= 0 && static_cast<std::size_t>(at) <= utf8.size()) out[static_cast<std::size_t>(at)] = true;
  // The iterator keeps no pointer into the text once given an empty one.
  UText* none = utext_openUTF8(nullptr, "", 0, &status);
  breaker_->setText(none, status);
  utext_close(none);
  utext_close(text);
}
#else
// The browser build's smaller rule, without ICU's data: after spaces, and on either side of a
// Chinese, Japanese or Korean character, except before closing punctuation and small kana and
// after opening punctuation.
void FreeTypeFonts::lineBreaks(std::string_view utf8, std::vector<bool>& out) {
  out.assign(utf8.size() + 1, false);
  auto cjk = [](std::uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
  };
  static constexpr std::u32string_view kNoBreakBefore =
      U"、。，．・：；？！ー）」』】〕〉》〙〗〟’”ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ々〻‐゠–〜";
  static constexpr std::u32string_view kNoBreakAfter = U"（「『【〔〈《〘〖〝‘“";
  const std::vector<Char> chars = decode(utf8);
  for (std::size_t i = 1; i < chars.size(); ++i) {
    const std::uint32_t before = chars[i - 1].cp, cp = chars[i].cp;
    bool may = before == ' ' && cp != ' ';
    if ((cjk(before) || cjk(cp)) && cp != ' ' && !attaches(cp)) may = true;
    if (kNoBreakBefore.find(static_cast<char32_t>(cp)) != std::u32string_view::npos) may = false;
    if (kNoBreakAfter.find(static_cast<char32_t>(before)) != std::u32string_view::npos) may = false;
    out[chars[i].offset] = may;
  }
  out[utf8.size()] = true;
}
#endif

}  // namespace

Result<std::unique_ptr<FontAtlas::Impl>> openFonts(const FontAtlasSettings& settings) {
  auto fonts = std::make_unique<FreeTypeFonts>(settings);
  if (auto s = fonts->open(); !s) return s;
  return std::unique_ptr<FontAtlas::Impl>(std::move(fonts));
}

}  // namespace eng::gfx
