// A label's fit in its box, with the UI font: text that fits, a word too long for its width
// and lines too many for its height are told apart, and best fit finds the largest size
// that fits without going under its minimum.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/TextFit.h"

namespace {

using eng::ui::Rect;

class TextFitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto a = eng::gfx::FontAtlas::build();
    ASSERT_TRUE(a) << a.error();
    atlas_ = std::make_unique<eng::gfx::FontAtlas>(std::move(a.value()));
  }
  static void TearDownTestSuite() { atlas_.reset(); }
  // A centred label; components stay where they are made, so the fixture keeps it.
  eng::ui::Text& label(const char* s, int size, bool bestFit = false, int minSize = 10) {
    eng::ui::Text& t = *labels_.emplace_back(std::make_unique<eng::ui::Text>());
    t.text = s;
    t.fontSize = size;
    t.alignment = eng::ui::TextAlignment::MiddleCenter;
    t.bestFit = bestFit;
    t.minSize = minSize;
    return t;
  }
  std::vector<std::unique_ptr<eng::ui::Text>> labels_;
  static inline std::unique_ptr<eng::gfx::FontAtlas> atlas_;
};

TEST_F(TextFitTest, TellsAFittingLabelFromOneThatRunsOver) {
  struct Case {
    const char* what;
    const char* text;
    Rect box;
    bool fits;
  } cases[] = {
      {"a short word in a wide box", "Play", {0, 0, 300, 60}, true},
      {"a word wider than its box", "Settings", {0, 0, 60, 60}, false},
      {"lines wrapped past the box's height", "one two three four five six", {0, 0, 90, 40}, false},
      {"two lines that wrap inside a tall box", "Sound effects", {0, 0, 150, 100}, true},
  };
  for (const Case& c : cases) {
    const eng::gfx::TextFit fit = eng::gfx::fitText(*atlas_, label(c.text, 32), c.box, 1);
    EXPECT_EQ(fit.fits, c.fits) << c.what << ": ink " << fit.bounds.x << ", " << fit.bounds.y << " "
                                << fit.bounds.width << "x" << fit.bounds.height;
    EXPECT_FALSE(fit.bounds.isEmpty()) << c.what;
    EXPECT_EQ(fit.fontScale, 1) << c.what << ": drawn at its own size without best fit";
  }
}

TEST_F(TextFitTest, BestFitShrinksToTheLargestSizeThatFitsAndNoFurther) {
  const Rect box{0, 0, 120, 50};
  const eng::gfx::TextFit shrunk = eng::gfx::fitText(*atlas_, label("Settings", 40, true), box, 1);
  EXPECT_TRUE(shrunk.fits);
  EXPECT_LT(shrunk.fontScale, 1);
  // One size up does not fit: it is the largest.
  const int size = static_cast<int>(std::lround(40 * shrunk.fontScale));
  EXPECT_FALSE(eng::gfx::fitText(*atlas_, label("Settings", size + 1), box, 1).fits);

  // Never under the minimum, even when nothing fits.
  const eng::gfx::TextFit floor = eng::gfx::fitText(*atlas_, label("Settings", 40, true, 30), {0, 0, 20, 50}, 1);
  EXPECT_FALSE(floor.fits);
  EXPECT_FLOAT_EQ(floor.fontScale, 30.0f / 40);

  // A text that fits keeps its size.
  EXPECT_EQ(eng::gfx::fitText(*atlas_, label("OK", 40, true), box, 1).fontScale, 1);
}

}  // namespace
