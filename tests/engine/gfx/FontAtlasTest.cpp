// The UI text stack without a GL context: player names in every script draw with real
// glyphs from the right font of the chain, the atlas fills as text is shaped and grows or
// starts again when full, a missing font is told once and the others still draw, and text
// without spaces wraps between its characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/TextFit.h"

namespace {

using eng::gfx::FontAtlas;
using eng::gfx::FontAtlasSettings;
using eng::gfx::FontFace;
using eng::gfx::ShapedGlyph;

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kNoto = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

FontAtlas build(const FontAtlasSettings& s = {}) {
  auto a = FontAtlas::build(s);
  EXPECT_TRUE(a) << a.error();
  if (!a) throw std::runtime_error(a.error());
  return std::move(a.value());
}

std::vector<ShapedGlyph> shape(const FontAtlas& atlas, std::string_view s, bool bold = false) {
  std::vector<ShapedGlyph> out;
  atlas.shape(s, bold, out);
  return out;
}

bool sameQuad(const eng::gfx::Glyph& a, const eng::gfx::Glyph& b) {
  return a.u0 == b.u0 && a.v0 == b.v0 && a.u1 == b.u1 && a.v1 == b.v1;
}

// Code points of valid UTF-8.
std::vector<std::uint32_t> codePoints(std::string_view s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    std::uint32_t cp = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(n);
  }
  return out;
}

TEST(FontAtlas, PlayerNamesInEveryScriptDrawWithRealGlyphs) {
  const FontAtlas atlas = build();
  const eng::gfx::Glyph question = shape(atlas, "?").at(0).glyph;
  struct Case {
    const char* what;
    const char* name;
    int inked;  // glyphs with ink: a ligature or a joined script may draw fewer than its characters
  } cases[] = {
      {"Cyrillic", "Дмитрий", 7},
      {"Greek with tonos", "Αλέξανδρος", 10},
      {"Chinese", "小明", 2},
      {"Japanese kana and kanji", "さくら花子", 5},
      {"Korean", "민준", 2},
      {"emoji", "Kat🐱🚀", 5},
      {"emoji with a variation selector", "☀️Sun", 4},
      {"combining marks, composed where the font can", "Zoe\u0308 Rene\u0301e q\u0301", 9},
      {"Hebrew, right to left", "דנה", 3},
      {"Arabic, right to left and joined", "ليلى", 3},
      {"Vietnamese stacked marks", "Nguyễn", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (std::uint32_t cp : codePoints(c.name))
      if (cp != ' ' && cp != 0xFE0F) {
        EXPECT_TRUE(atlas.has(cp)) << "U+" << std::hex << cp;
      }
    const auto glyphs = shape(atlas, c.name);
    int inked = 0;
    float width = 0;
    for (const ShapedGlyph& g : glyphs) {
      EXPECT_FALSE(sameQuad(g.glyph, question)) << "a '?' at byte " << g.cluster;
      inked += g.glyph.x1 > g.glyph.x0;
      width += g.glyph.advance;
    }
    EXPECT_GE(inked, c.inked);
    EXPECT_GT(width, 0);
  }
  // And what no font has is the one thing that shows as '?'.
  const auto unknown = shape(atlas, "\xF3\xB0\x80\x80");  // U+F0000, private use
  ASSERT_EQ(unknown.size(), 1u);
  EXPECT_TRUE(sameQuad(unknown[0].glyph, question));
  EXPECT_TRUE(sameQuad(shape(atlas, "\xff").at(0).glyph, question)) << "an invalid byte";
}

TEST(FontAtlas, ACombiningMarkSitsOnItsLetter) {
  const FontAtlas atlas = build();
  const auto glyphs = shape(atlas, "q\u0301");  // no precomposed form: two glyphs
  ASSERT_EQ(glyphs.size(), 2u);
  const auto& q = glyphs[0].glyph;
  const auto& mark = glyphs[1].glyph;
  // The mark's ink lies over the q (the pen has moved on by the q's advance), above it.
  const float markCentre = q.advance + (mark.x0 + mark.x1) / 2;
  EXPECT_GT(markCentre, q.x0);
  EXPECT_LT(markCentre, q.x1);
  EXPECT_GT(mark.y0, q.y1 * 0.8f);
  EXPECT_EQ(glyphs[1].cluster, glyphs[0].cluster) << "one cluster: no line breaks between them";
}

// Right-to-left words are shaped as such (Arabic joins) wherever they stand in a line, and the
// line keeps its logical order: nothing is reordered across words.
TEST(FontAtlas, RightToLeftWordsAreShapedInPlaceAndTheLineKeepsItsOrder) {
  const FontAtlas atlas = build();
  const std::string arabic = "ليلى";
  const auto alone = shape(atlas, arabic);
  const auto isolated = shape(atlas, "ل");
  ASSERT_FALSE(alone.empty());
  EXPECT_FALSE(std::any_of(alone.begin(), alone.end(), [&](const ShapedGlyph& g) { return sameQuad(g.glyph, isolated[0].glyph); }))
      << "joined forms, not the isolated lam";
  const std::string line = "Zoë · " + arabic + " 🐱";
  const auto mixed = shape(atlas, line);
  const std::size_t at = line.find(arabic);
  // Latin first, then the Arabic word exactly as alone, then the space and the emoji.
  std::size_t k = 0;
  while (k < mixed.size() && mixed[k].cluster < at) ++k;
  ASSERT_EQ(k, 6u) << "Z o ë space · space";
  for (std::size_t i = 0; i < alone.size(); ++i) {
    ASSERT_LT(k + i, mixed.size());
    EXPECT_TRUE(sameQuad(mixed[k + i].glyph, alone[i].glyph)) << i;
    EXPECT_EQ(mixed[k + i].cluster, at + alone[i].cluster);
  }
  ASSERT_EQ(mixed.size(), k + alone.size() + 2);
  EXPECT_EQ(mixed.back().cluster, line.find("🐱"));
}

TEST(FontAtlas, TheFirstFaceInTheChainThatHasACharacterDrawsIt) {
  FontAtlasSettings dejaVuFirst, notoFirst, dejaVuOnly;
  dejaVuFirst.faces = {{kDejaVu, ""}, {kNoto, ""}};
  notoFirst.faces = {{kNoto, ""}, {kDejaVu, ""}};
  dejaVuOnly.faces = {{kDejaVu, ""}};
  // Both faces have 'Ж'; their advances differ, so the advance says which drew it.
  const float a = shape(build(dejaVuFirst), "Ж").at(0).glyph.advance;
  const float b = shape(build(notoFirst), "Ж").at(0).glyph.advance;
  EXPECT_FLOAT_EQ(a, shape(build(dejaVuOnly), "Ж").at(0).glyph.advance);
  EXPECT_NE(a, b);

  // Fallbacks open only when a character reaches them: Latin text never opens the CJK font.
  const FontAtlas chain = build();
  shape(chain, "Adam");
  const int latin = chain.stats().facesOpen;
  EXPECT_LE(latin, 2) << "the UI face, regular and bold";
  shape(chain, "小明");
  EXPECT_GT(chain.stats().facesOpen, latin);
}

TEST(FontAtlas, AMissingFontIsToldOnceAndTheRestStillDraw) {
  const std::string notAFont = testing::TempDir() + "not-a-font.ttf";
  std::ofstream(notAFont) << "plain text";
  struct Case {
    const char* what;
    std::vector<FontFace> faces;
    std::string error;  // in the one error line
  } cases[] = {
      {"the UI face missing", {{"/nowhere/UiFace.ttf", ""}, {kDejaVu, ""}}, "cannot open /nowhere/UiFace.ttf"},
      {"a fallback missing", {{kDejaVu, ""}, {"/nowhere/Cjk.ttc", ""}}, "cannot open /nowhere/Cjk.ttc"},
      {"a bold file missing", {{kDejaVu, "/nowhere/Bold.ttf"}}, "cannot open /nowhere/Bold.ttf"},
      {"not a font", {{notAFont, ""}, {kDejaVu, ""}}, "not-a-font.ttf is not a font file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::LogCapture log;
    FontAtlasSettings s;
    s.faces = c.faces;
    const FontAtlas atlas = build(s);
    for (bool bold : {false, true}) {
      const auto glyphs = shape(atlas, "Adam", bold);
      ASSERT_EQ(glyphs.size(), 4u);
      EXPECT_TRUE(std::all_of(glyphs.begin(), glyphs.end(), [](const ShapedGlyph& g) { return g.glyph.x1 > g.glyph.x0; }));
    }
    shape(atlas, "小明");  // reaches every fallback
    int errors = 0;
    for (const auto& l : log.lines()) errors += l.level == eng::LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.contains(c.error));
  }
  eng::LogCapture quiet;
  FontAtlasSettings none;
  none.faces = {{"/nowhere/A.ttf", ""}, {"/nowhere/B.ttf", ""}};
  auto failed = FontAtlas::build(none);
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().find("none of the 2 UI fonts"), std::string::npos) << failed.error();
}

TEST(FontAtlas, GlyphsArriveAsTheyAreDrawnAndTheTextureGrowsThenStartsAgain) {
  FontAtlasSettings s;
  s.atlasSize = 128;
  s.maxAtlasSize = 256;
  const FontAtlas atlas = build(s);
  EXPECT_EQ(atlas.stats().glyphs, 0) << "nothing is baked at start-up";
  shape(atlas, "Adam");
  EXPECT_EQ(atlas.stats().glyphs, 4);
  const auto version = atlas.version();
  shape(atlas, "Adam mad");
  EXPECT_EQ(atlas.version(), version) << "glyphs drawn before are not rasterised again";

  // Kanji one after another: the 128-pixel texture doubles once, then at its largest is
  // emptied, and every glyph handed out points at its own ink in the texture as it is now.
  auto inkUnder = [&](const eng::gfx::Glyph& g) {
    const int n = atlas.size();
    int ink = 0;
    for (int y = static_cast<int>(g.v1 * n); y < static_cast<int>(g.v0 * n); ++y)
      for (int x = static_cast<int>(g.u0 * n); x < static_cast<int>(g.u1 * n); ++x)
        ink += atlas.pixels()[static_cast<std::size_t>(y * n + x)] > 128;
    return ink;
  };
  const auto epoch = atlas.layoutEpoch();
  std::string kanji;
  for (std::uint32_t cp = 0x4E00; cp < 0x4E00 + 60; ++cp) {
    kanji = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
             static_cast<char>(0x80 | (cp & 0x3F))};
    const auto g = shape(atlas, kanji);
    ASSERT_EQ(g.size(), 1u);
    if (g[0].glyph.x1 > g[0].glyph.x0) {
      EXPECT_GT(inkUnder(g[0].glyph), 0) << "U+" << std::hex << cp;
    }
  }
  const auto st = atlas.stats();
  EXPECT_EQ(st.size, 256);
  EXPECT_EQ(st.grown, 1);
  EXPECT_GE(st.emptied, 1);
  EXPECT_LT(st.glyphs, 60);
  EXPECT_NE(atlas.layoutEpoch(), epoch) << "glyphs handed out before have moved";
  EXPECT_GE(st.bytes, static_cast<std::size_t>(256 * 256));
  // A glyph larger than the largest texture is placed without ink rather than forever retried.
  FontAtlasSettings tiny;
  tiny.atlasSize = tiny.maxAtlasSize = 64;
  tiny.bakePixels = 96;
  const auto huge = shape(build(tiny), "W");
  ASSERT_EQ(huge.size(), 1u);
  EXPECT_EQ(huge[0].glyph.x1, huge[0].glyph.x0);
  EXPECT_GT(huge[0].glyph.advance, 50);

  // The white block is still there for panels.
  const auto white = atlas.whiteUv();
  EXPECT_EQ(atlas.pixels()[static_cast<std::size_t>(white.y * 256) * 256 + static_cast<std::size_t>(white.x * 256)], 255);
}

TEST(FontAtlas, TextWithoutSpacesWrapsBetweenItsCharacters) {
  const FontAtlas atlas = build();
  auto label = std::make_unique<eng::ui::Text>();
  label->fontSize = 32;
  const eng::ui::Rect box{0, 0, 200, 400};
  struct Case {
    const char* what;
    const char* text;
    bool fits;
  } cases[] = {
      {"Japanese", "家の中をこっそり歩いて鍵を見つけよう", true},
      {"Chinese", "找到钥匙然后从大门逃出去吧", true},
      {"one long Latin word still runs over", "Supercalifragilistic", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    label->text = c.text;
    const eng::gfx::TextFit fit = eng::gfx::fitText(atlas, *label, box, 1);
    EXPECT_EQ(fit.fits, c.fits) << fit.bounds.width << " wide";
    if (c.fits) {
      EXPECT_GT(fit.bounds.height, 1.5f * 32) << "on two lines or more";
    }
  }
  // A break never falls before closing punctuation: "。" stays on the line it ends.
  std::vector<bool> breaks;
  const std::string s = "鍵です。次へ";
  atlas.lineBreaks(s, breaks);
  ASSERT_EQ(breaks.size(), s.size() + 1);
  EXPECT_FALSE(breaks[s.find("。")]);
  EXPECT_TRUE(breaks[s.find("次")]);
}

}  // namespace
