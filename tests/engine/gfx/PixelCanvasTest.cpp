// Software drawing: shapes cover what they should and blend at their edges; text lands where
// its measured width says.
#include <gtest/gtest.h>

#include <vector>

#include "engine/gfx/PixelCanvas.h"

namespace {

using eng::Vector2;
using eng::gfx::PixelCanvas;
using eng::gfx::PixelImage;
using eng::gfx::Rgba;

constexpr Rgba kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

TEST(PixelCanvas, ShapesCoverTheirInsideAndBlendAtTheEdge) {
  PixelImage img(40, 40);
  PixelCanvas c(img);
  c.clear(kBlack);
  // A right triangle over the top-left half of the picture.
  const std::vector<Vector2> tri{{0, 0}, {40, 0}, {0, 40}};
  c.fillPolygon(tri, kWhite);
  EXPECT_EQ(img.at(5, 5), kWhite);
  EXPECT_EQ(img.at(35, 35), kBlack);
  // A pixel the diagonal cuts through is part covered.
  EXPECT_GT(img.at(20, 19).r, 0);
  EXPECT_LT(img.at(20, 19).r, 255);

  // Half alpha over black gives half grey; a shape off the picture changes nothing.
  c.clear(kBlack);
  c.fillRect({10, 10}, {20, 20}, {255, 255, 255, 128});
  EXPECT_NEAR(img.at(15, 15).r, 128, 1);
  c.disc({-50, -50}, 10, kWhite);
  c.line({-5, 100}, {100, 100}, 3, kWhite);
  EXPECT_EQ(img.at(0, 0), kBlack);
}

TEST(PixelCanvas, DashedOutlinesLeaveGaps) {
  PixelImage img(60, 20);
  PixelCanvas c(img);
  c.clear(kBlack);
  const std::vector<Vector2> box{{0.5f, 5.5f}, {59.5f, 5.5f}, {59.5f, 15.5f}, {0.5f, 15.5f}};
  c.strokePolygon(box, 2, kWhite, 5);
  int lit = 0, dark = 0;
  for (int x = 1; x < 59; ++x) (img.at(x, 5).r > 200 ? lit : dark)++;
  EXPECT_GT(lit, 15);
  EXPECT_GT(dark, 15);
}

// A room's outline in the plan at 1280x800: 80 px along its top edge the pattern's remainder
// rounds to 4e-6 px, which a float at 80 cannot add. The outline must still end.
TEST(PixelCanvas, DashedOutlineEndsWhereRoundingLeavesATinyStep) {
  PixelImage img(900, 500);
  PixelCanvas c(img);
  c.clear(kBlack);
  const std::vector<Vector2> room{{64.607048f, 470.243896f}, {813.875366f, 470.243896f},
                                  {813.875366f, 329.756104f}, {64.607048f, 329.756104f}};
  c.strokePolygon(room, 2.66666698f, kWhite, 8.88888931f);
  int lit = 0, dark = 0;
  for (int y = 331; y < 469; ++y) (img.at(814, y).r > 200 ? lit : dark)++;  // the next edge
  EXPECT_GT(lit, 50);
  EXPECT_GT(dark, 50);
}

TEST(PixelCanvas, TextFitsItsMeasuredWidth) {
  auto font = eng::gfx::FontAtlas::build();
  ASSERT_TRUE(font) << font.error();
  PixelImage img(200, 40);
  PixelCanvas c(img);
  c.clear(kBlack);
  const float w = PixelCanvas::textWidth(*font, "Kitchen", 20);
  EXPECT_GT(w, 50);
  EXPECT_LT(w, 100);
  c.text(*font, {10, 30}, "Kitchen", 20, kWhite);
  int minX = 999, maxX = -1, maxY = -1;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x)
      if (img.at(x, y).r > 64) minX = std::min(minX, x), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
  EXPECT_GE(minX, 10);
  EXPECT_LE(maxX, 10 + static_cast<int>(w) + 1);
  EXPECT_GT(maxX, 10 + static_cast<int>(w) - 6);
  EXPECT_LE(maxY, 30) << "no descender in Kitchen: nothing below the baseline";
  // A byte that is no UTF-8 is measured as the '?' it shows as.
  EXPECT_FLOAT_EQ(PixelCanvas::textWidth(*font, "a\xff", 20), PixelCanvas::textWidth(*font, "a?", 20));
}

}  // namespace
