// The UI renderer, read back pixel by pixel from a real GLES context.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <SDL.h>

#include "GlFixture.h"
#include "engine/ui/Text.h"

namespace {

using eng::Color;
using eng::gfx::PixelImage;
using eng::gfx::Rgba;
using test::isGreen;
using test::isRed;

class UiRender : public test::GlFixture {};

TEST_F(UiRender, CrosshairIsRedAtTheCentreThenGreenAfterItsColourChanges) {
  auto* cross = panel(canvas(), "Crosshair", {6, 6}, Color::red());
  EXPECT_TRUE(isRed(frame().atScreen(W / 2, H / 2)));
  cross->color = Color::green();
  const PixelImage after = frame();
  EXPECT_TRUE(isGreen(after.atScreen(W / 2, H / 2)));
  // A centred panel 6 pixels wide reaches 3 pixels to either side, so a sample 6 pixels out
  // catches one that has grown.
  EXPECT_FALSE(isGreen(after.atScreen(W / 2 + 6, H / 2))) << "the crosshair stays 6 pixels wide";
}

TEST_F(UiRender, HiddenPanelsDrawNothing) {
  struct Case {
    const char* name;
    // Each case gets all three levels, the panel, its parent group and the canvas object, and
    // changes just the one it is about.
    std::function<void(eng::GameObject& panel, eng::GameObject& group, eng::GameObject& canvas)> hide;
  };
  using G = eng::GameObject;
  const Case cases[] = {
      {"inactive object", [](G& p, G&, G&) { p.setActive(false); }},
      {"inactive parent", [](G&, G& g, G&) { g.setActive(false); }},
      {"inactive canvas object", [](G&, G&, G& c) { c.setActive(false); }},
      {"disabled image", [](G& p, G&, G&) { p.getComponent<eng::ui::Image>()->setEnabled(false); }},
      {"disabled canvas", [](G&, G&, G& c) { c.getComponent<eng::ui::Canvas>()->setEnabled(false); }},
      {"scale 0", [](G& p, G&, G&) { p.transform().setLocalScale({0, 0, 0}); }},
      {"parent scale 0 on one axis", [](G&, G& g, G&) { g.transform().setLocalScale({0, 1, 1}); }},
      {"alpha 0", [](G& p, G&, G&) { p.getComponent<eng::ui::Image>()->setAlpha(0); }},
  };
  // Read before any canvas is made, so this is the bare background that a hidden panel must leave
  // behind.
  const Rgba empty = frame().atScreen(W / 2, H / 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* cv = canvas(c.name);
    auto* group = world.createObject("Group", cv);
    group->addComponent<eng::ui::RectTransform>()->stretch();
    // The panel covers the whole screen in a blue that must differ from the background; if the two
    // matched, the check after hiding would pass without proving a thing.
    auto* img = panel(group, "Panel", {W, H}, {0.1f, 0.2f, 0.9f, 1});
    ASSERT_NE(frame().atScreen(W / 2, H / 2), empty) << "the panel is drawn before it is hidden";
    c.hide(img->gameObject(), *group, *cv);
    EXPECT_EQ(frame().atScreen(W / 2, H / 2), empty);
    // Each case builds its own canvas and removes it here, so a panel from one case cannot cover
    // the centre pixel sampled by the next.
    world.destroy(cv);
    world.runFrames(1, 0);
  }
}

TEST_F(UiRender, LaterSiblingsAndHigherSortOrdersDrawOnTop) {
  auto* back = canvas("Back");
  panel(back, "Under", {40, 40}, Color::green());
  // Same size and place as "Under", so the centre is red only if the later sibling is drawn
  // second.
  panel(back, "Over", {40, 40}, Color::red());
  EXPECT_TRUE(isRed(frame().atScreen(W / 2, H / 2)));
  auto* front = canvas("Front");
  // Without the -1 this canvas, made later, would be expected on top and turn the centre blue.
  front->getComponent<eng::ui::Canvas>()->sortOrder = -1;
  panel(front, "Below", {40, 40}, Color::blue());
  EXPECT_TRUE(isRed(frame().atScreen(W / 2, H / 2))) << "a lower sort order draws first, though later in the hierarchy";
}

TEST_F(UiRender, CanvasScalesWithScreenDensity) {
  auto* cv = canvas();
  cv->getComponent<eng::ui::Canvas>()->scaleMode = eng::ui::CanvasScaleMode::ConstantPhysicalSize;
  panel(cv, "Panel", {10, 10}, Color::red());
  // The sample 8 pixels from the centre tells the two densities apart: a panel 10 pixels wide
  // reaches 5 to each side and misses it, one of 20 reaches 10 and covers it.
  EXPECT_FALSE(isRed(frame().atScreen(W / 2 + 8, H / 2))) << "10 points at density 1 are 10 pixels";
  eng::ui::UiSystem::of(world).setScreen({W, H, {}, 2});
  EXPECT_TRUE(isRed(frame().atScreen(W / 2 + 8, H / 2))) << "at density 2 they are 20";
}

// Pixels of the text's red channel standing out from the background.
int inkedPixels(const PixelImage& img, Rgba background) {
  int n = 0;
  // Each comparison adds 0 or 1. The difference is taken without its sign, so ink darker than the
  // background counts as well as lighter ink, while faint edges within 40 levels do not.
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += std::abs(img.at(x, y).r - background.r) > 40;
  return n;
}
// Pixels clearly redder than they are green or blue (small text blends into the background).
int redPixels(const PixelImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const Rgba p = img.at(x, y);
      // Red must lead both other channels by more than 80, so white or grey text counts as nothing
      // however bright it is, and pure red counts fully.
      n += p.r > p.g + 80 && p.r > p.b + 80;
    }
  return n;
}

TEST_F(UiRender, RichTextIsColouredAndShowsNoTags) {
  // Taken before the label exists; the ink counts below are all measured against this one pixel.
  const Rgba background = frame().atScreen(0, 0);
  auto* cv = canvas();
  auto* g = world.createObject("Label", cv);
  auto* rt = g->addComponent<eng::ui::RectTransform>();
  rt->sizeDelta = {W, H};
  auto* label = g->addComponent<eng::ui::Text>();
  label->fontSize = 12;  // small enough for the tags to fit when shown verbatim
  label->alignment = eng::ui::TextAlignment::MiddleCenter;

  label->text = "Ad";
  // One label is drawn three times with only its text or its richText flag changed, so any
  // difference in ink comes from how the tags are handled.
  const PixelImage plain = frame();
  label->text = "<color=red>Ad</color>";
  const PixelImage rich = frame();
  label->richText = false;
  const PixelImage verbatim = frame();

  // Guards the comparisons below: with no text drawn at all, equal ink in both frames would hold
  // at 0 and 0.
  ASSERT_GT(inkedPixels(plain, background), 30);
  EXPECT_EQ(redPixels(plain), 0);
  EXPECT_GT(redPixels(rich), 15);
  // The same glyphs in the same places: the tags left no ink of their own.
  EXPECT_EQ(inkedPixels(rich, background), inkedPixels(plain, background));
  // Shown as written, the string has 21 characters instead of 2. Asking for three times the ink
  // leaves room for thin ones such as the brackets and the slash.
  EXPECT_GT(inkedPixels(verbatim, background), 3 * inkedPixels(plain, background));
}

// Each name against as many '?' as it has characters: the frame shows other ink.
TEST_F(UiRender, NamesInOtherScriptsDrawTheirOwnGlyphs) {
  const Rgba background = frame().atScreen(0, 0);
  auto* g = world.createObject("Label", canvas());
  g->addComponent<eng::ui::RectTransform>()->sizeDelta = {W, H};
  auto* label = g->addComponent<eng::ui::Text>();
  label->fontSize = 28;
  label->alignment = eng::ui::TextAlignment::MiddleCenter;
  struct Case {
    const char* name;
    const char* questions;
  } cases[] = {{"小明🐱", "???"}, {"さくら", "???"}, {"Дима", "????"}, {"ليلى", "????"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both strings go through the same label at the same size, so a script whose characters all
    // fell back to '?' would give two equal frames and a difference of 0.
    label->text = c.questions;
    const PixelImage questions = frame();
    label->text = c.name;
    const PixelImage name = frame();
    EXPECT_GT(inkedPixels(name, background), 60);
    int differ = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) differ += std::abs(name.at(x, y).r - questions.at(x, y).r) > 60;
    // The bar scales with the ink of the question marks: if they cover 300 pixels, more than 150
    // must change clearly, by over 60 levels.
    EXPECT_GT(differ, inkedPixels(questions, background) / 2);
  }
}

// Kanji from `first` on, as UTF-8.
std::string kanji(std::uint32_t first, int count) {
  std::string s;
  // Writes the three-byte form, which is right for code points from 0x800 to 0xFFFF only. For
  // 0x4E00 the bytes are 0xE4, 0xB8 and 0x80: the top 4 bits, then two groups of 6.
  for (std::uint32_t cp = first; cp < first + static_cast<std::uint32_t>(count); ++cp)
    s += {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
          static_cast<char>(0x80 | (cp & 0x3F))};
  return s;
}

// A renderer whose atlas holds some 25 kanji: a second label of new ones empties it part way
// through the frame, and the frame still matches one drawn with room to spare.
TEST_F(UiRender, TextDrawnAsTheAtlasFillsUpMatchesTextDrawnWithRoomToSpare) {
  eng::gfx::RenderSettings rs;
  // The small atlas belongs to this second renderer alone; frame() goes on using the fixture's
  // renderer, which supplies the picture to compare with.
  rs.fonts.atlasSize = 128;
  rs.fonts.maxAtlasSize = 256;
  auto small = eng::gfx::createGlRenderer(rs);
  ASSERT_TRUE(small) << small.error();
  // A lambda that returns an image cannot use ASSERT, so a failed capture is recorded as a test
  // failure and a plain image of the same size lets the test run on.
  auto draw = [&](eng::gfx::Renderer& r) {
    r.render(world, W, H);
    auto img = r.capture();
    EXPECT_TRUE(img.isOk()) << img.error();
    return img.isOk() ? std::move(img.value()) : PixelImage(W, H);
  };
  const Rgba background = frame().atScreen(0, 0);
  auto* g = world.createObject("Label", canvas());
  g->addComponent<eng::ui::RectTransform>()->sizeDelta = {W, H};
  auto* label = g->addComponent<eng::ui::Text>();
  label->fontSize = 16;
  label->text = kanji(0x4E00, 20);
  // The picture is not needed, but the draw is: it puts 20 kanji in the atlas. The next 16 come
  // from a separate range, 0x5000 to 0x500F, so none is already there and the total of 36 is more
  // than fits.
  draw(*small.value());
  label->text = kanji(0x5000, 16);
  const PixelImage filling = draw(*small.value());
  const PixelImage roomy = frame();
  const int ink = inkedPixels(roomy, background);
  ASSERT_GT(ink, 200);
  int differ = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) differ += std::abs(filling.at(x, y).r - roomy.at(x, y).r) > 60;
  // Up to a twentieth of the ink may differ: with 1000 inked pixels, fewer than 50. The assertion
  // above keeps this limit at 10 or more, so it never shrinks to 0.
  EXPECT_LT(differ, ink / 20);
}

TEST_F(UiRender, BoldRunsUseTheHeavierFace) {
  const Rgba background = frame().atScreen(0, 0);
  auto* g = world.createObject("Label", canvas());
  g->addComponent<eng::ui::RectTransform>()->sizeDelta = {W, H};
  auto* label = g->addComponent<eng::ui::Text>();
  label->fontSize = 40;
  label->text = "Ad";
  const int regular = inkedPixels(frame(), background);
  label->text = "<b>Ad</b>";
  // Bold must ink over a tenth more than regular: 500 pixels ask for more than 550. Equal counts
  // would mean the tag was dropped without a change of face.
  EXPECT_GT(inkedPixels(frame(), background), regular * 11 / 10);
}

}  // namespace

namespace {

// Ink outside the middle box of `w` x `h` pixels.
int inkOutside(const PixelImage& img, Rgba background, int w, int h) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      // Distances from the centre are doubled to stay in whole numbers. In an image 320 wide with
      // `w` of 80, columns 120 to 200 count as inside, both ends included.
      const bool in = std::abs(2 * x - img.width()) <= w && std::abs(2 * y - img.height()) <= h;
      n += !in && std::abs(img.at(x, y).r - background.r) > 40;
    }
  return n;
}

TEST_F(UiRender, ABestFitLabelIsDrawnSmallEnoughToStayInItsBox) {
  const Rgba background = frame().atScreen(0, 0);
  auto* g = world.createObject("Label", canvas());
  g->addComponent<eng::ui::RectTransform>()->sizeDelta = {80, 30};
  auto* label = g->addComponent<eng::ui::Text>();
  label->text = "Settings";
  label->fontSize = 40;
  label->alignment = eng::ui::TextAlignment::MiddleCenter;
  // Shows that the box is truly too small at size 40; otherwise the check after turning best fit
  // on could pass with nothing shrunk.
  EXPECT_GT(inkOutside(frame(), background, 80, 30), 20) << "at its own size it runs out of the box";
  label->bestFit = true;
  const PixelImage fitted = frame();
  // The box is widened by 2 each way, which allows one pixel of soft edge on every side.
  EXPECT_EQ(inkOutside(fitted, background, 82, 32), 0);
  EXPECT_GT(inkedPixels(fitted, background), 40) << "still drawn";
}

// A phone shows the game in landscape either way up; the platform asks for it before any
// window is made.
TEST_F(UiRender, ThePlatformAsksForLandscape) {
  // SDL gives null for a hint that has not been set, hence the check before the text is compared.
  const char* hint = SDL_GetHint(SDL_HINT_ORIENTATIONS);
  ASSERT_NE(hint, nullptr);
  EXPECT_STREQ(hint, "LandscapeLeft LandscapeRight");
}

}  // namespace
