// Tiling surface textures: each repeats seamlessly, its noise wrapping at the tile's edge.
#include <algorithm>
#include <array>
#include <cmath>

#include "Images.h"

namespace assetgen {
namespace {

constexpr int kSize = 64;

// Two planks with wavy grain and a dark seam between them.
Canvas wood() {
  Canvas c(kSize, kSize);
  const TileNoise warp(201, kSize, 4), fine(202, kSize, 16);
  const Rgba light = rgb(0xb07a48), dark = rgb(0x7a4f2a);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const int plank = y / (kSize / 2);
      // Whole grain waves across the tile so it wraps in x.
      const float grain = std::sin((fy + 6 * warp.at(fx, fy + 17.0f * static_cast<float>(plank))) * 0.9f +
                                   static_cast<float>(plank) * 2.1f);
      Rgba p = mix(light, dark, 0.35f + 0.3f * grain + 0.25f * (fine.at(fx, fy) - 0.5f));
      if (y % (kSize / 2) == 0) p = mix(p, rgb(0x3d2714), 0.8f);
      c.at(x, y) = p;
    }
  return c;
}

// Four square tiles with grout lines, each tile a slightly different shade.
Canvas tiles() {
  Canvas c(kSize, kSize);
  const TileNoise speckle(211, kSize, 32);
  const float shade[4] = {0.0f, 0.05f, -0.04f, 0.02f};
  const Rgba tile = rgb(0xdfe6e8), grout = rgb(0x9aa3a6);
  const int half = kSize / 2;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int gx = x % half, gy = y % half;
      const bool inGrout = gx < 1 || gx > half - 2 || gy < 1 || gy > half - 2;
      const float s = shade[(y / half) * 2 + x / half] + 0.06f * (speckle.at(static_cast<float>(x), static_cast<float>(y)) - 0.5f);
      Rgba p = inGrout ? grout : tile;
      p.r += s, p.g += s, p.b += s;
      c.at(x, y) = p;
    }
  return c;
}

// Cream and beige stripes with small diamonds down the wide ones.
Canvas wallpaper() {
  Canvas c(kSize, kSize, rgb(0xefe3c8));
  for (int band = 0; band < 4; ++band) {
    const float x0 = static_cast<float>(band * 16);
    c.fill(roundedBox(x0 + 13.5f, 32, 2.5f, 40, 0), rgb(0xd9c49c));
    for (int k = 0; k < 4; ++k) {
      const float cy = 8.0f + 16.0f * static_cast<float>(k) + (band % 2 == 0 ? 0.0f : 8.0f);
      const float cx = x0 + 5.5f;
      c.fill([=](float x, float y) { return (std::fabs(x - cx) + std::fabs(y - cy)) * 0.7071f - 2.2f; }, rgb(0xb9975f));
    }
  }
  return c;
}


// Flat paint over plaster: near-white with a faint mottle, so a room's colour tints it.
Canvas paint() {
  Canvas c(kSize, kSize);
  const TileNoise coarse(221, kSize, 4), fine(222, kSize, 32);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float v = 0.93f + 0.04f * (coarse.at(fx, fy) - 0.5f) + 0.03f * (fine.at(fx, fy) - 0.5f);
      c.at(x, y) = {v, v, v, 1};
    }
  return c;
}

// Small four-petal flowers on a pale ground, every other row shifted by half a repeat.
Canvas floral() {
  Canvas c(kSize, kSize, rgb(0xf4eef0));
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      const float cx = 8.0f + 16.0f * static_cast<float>(col) + (row % 2 == 0 ? 0.0f : 8.0f);
      const float cy = 8.0f + 16.0f * static_cast<float>(row);
      for (float wrap : {0.0f, -64.0f}) {
        const float x = cx + wrap;
        for (int k = 0; k < 4; ++k) {
          const float a = 1.5707963f * static_cast<float>(k) + 0.785f;
          c.fill(circle(x + 1.9f * std::cos(a), cy + 1.9f * std::sin(a), 1.6f), rgb(0xe3aebb));
        }
        c.fill(circle(x, cy, 1.0f), rgb(0xe9c46a));
        c.fill(capsule(x + 2.8f, cy + 2.8f, x + 4.8f, cy + 4.4f, 0.7f), rgb(0xa3c29e));
      }
    }
  return c;
}

// Glazed wall tiles, four to a metre, with thin light grout.
Canvas wallTiles() {
  Canvas c(kSize, kSize);
  const TileNoise speckle(231, kSize, 16);
  const int tile = kSize / 4;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const bool grout = x % tile == 0 || y % tile == 0;
      const float glaze = 0.96f - 0.05f * speckle.at(static_cast<float>(x), static_cast<float>(y)) +
                          (x % tile < 3 && y % tile < 3 ? 0.03f : 0.0f);
      c.at(x, y) = grout ? rgb(0xc9cdd0) : Rgba{glaze, glaze, glaze, 1};
    }
  return c;
}

// Carpet: dense fibre noise around a mid grey, tinted by the room.
Canvas carpet() {
  Canvas c(kSize, kSize);
  const TileNoise tufts(241, kSize, 32), patch(242, kSize, 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float v = 0.78f + 0.16f * (tufts.at(fx, fy) - 0.5f) + 0.06f * (patch.at(fx, fy) - 0.5f) +
                      ((x * 7 + y * 13) % 5 == 0 ? -0.05f : 0.0f);
      c.at(x, y) = {v, v, v, 1};
    }
  return c;
}

// Narrow pale boards, four to a metre, their ends staggered.
Canvas boards() {
  Canvas c(kSize, kSize);
  const TileNoise grain(251, kSize, 16);
  const Rgba light = rgb(0xd8b27a), dark = rgb(0xb88a52);
  const int board = kSize / 4;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int row = y / board;
      const int end = (row * 23) % kSize;
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float shade = 0.5f + 0.5f * std::sin(fx * 0.35f + 3 * grain.at(fx, fy) + static_cast<float>(row));
      Rgba p = mix(light, dark, 0.25f + 0.35f * shade + 0.1f * static_cast<float>(row % 2));
      if (y % board == 0 || x == end) p = mix(p, rgb(0x6b4a28), 0.7f);
      c.at(x, y) = p;
    }
  return c;
}

// Black and white floor tiles, a 25 cm check.
Canvas checker() {
  Canvas c(kSize, kSize);
  const TileNoise speckle(261, kSize, 32);
  const int tile = kSize / 4;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const bool black = ((x / tile) + (y / tile)) % 2 == 1;
      const float n = 0.05f * (speckle.at(static_cast<float>(x), static_cast<float>(y)) - 0.5f);
      const float v = (black ? 0.2f : 0.93f) + n;
      c.at(x, y) = (x % tile == 0 || y % tile == 0) ? rgb(0x8d8f8c) : Rgba{v, v, v, 1};
    }
  return c;
}

// Bare concrete: grey with blotches and pits.
Canvas concrete() {
  Canvas c(kSize, kSize);
  const TileNoise blotch(271, kSize, 4), grit(272, kSize, 32);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      float v = 0.62f + 0.1f * (blotch.at(fx, fy) - 0.5f) + 0.08f * (grit.at(fx, fy) - 0.5f);
      if ((x * 31 + y * 17) % 97 == 0) v -= 0.15f;
      c.at(x, y) = {v, v * 0.99f, v * 0.97f, 1};
    }
  return c;
}

// The view through a window (stretched over the glass, not tiled): sky with clouds over a
// garden with a hedge, a fence, a lawn and a tree.
Canvas gardenView() {
  constexpr int w = 128, h = 96;
  Canvas c(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float t = static_cast<float>(y) / 52.0f;
      c.at(x, y) = y < 52 ? mix(rgb(0x5d9be0), rgb(0xcfe6f7), t) : mix(rgb(0x7fbf5a), rgb(0x4f8f35), (static_cast<float>(y) - 52) / 44.0f);
    }
  for (auto [cx, cy, r] : {std::array<float, 3>{24, 16, 7}, {33, 14, 9}, {42, 17, 6}, {88, 24, 6}, {96, 22, 8}})
    c.fill(circle(cx, cy, r), rgb(0xffffff, 0.85f));
  const TileNoise leaves(281, 32, 8);
  c.fill([](float x, float y) { return y - (46.0f + 3.0f * std::sin(x * 0.21f)); }, rgb(0x3d6e2c));  // hedge top
  c.fill([](float x, float y) { return 56.0f - y; }, rgb(0x7fbf5a));  // lawn over the hedge's foot
  for (int post = 0; post < 9; ++post) {
    const float x = 6.0f + 15.0f * static_cast<float>(post);
    c.fill(roundedBox(x, 58, 1.5f, 6, 0.5f), rgb(0xf2efe6));
  }
  c.fill(roundedBox(64, 56, 64, 1, 0), rgb(0xf2efe6));
  c.fill(roundedBox(64, 60, 64, 1, 0), rgb(0xf2efe6));
  c.fill(roundedBox(100, 54, 3, 16, 1), rgb(0x6b4a2b));  // trunk
  c.fill([&leaves](float x, float y) { return std::hypot(x - 100, (y - 32) * 1.2f) - 17 + 4 * leaves.at(x, y); }, rgb(0x2f6b2a));
  c.fill(circle(94, 28, 6), rgb(0x3f8a36, 0.8f));
  return c;
}

// A blob shadow (stretched, not tiled): black, fully dark over the middle half of its radius
// and fading smoothly to nothing at the edge.
Canvas blobShadow() {
  Canvas c(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float r = std::hypot(static_cast<float>(x) + 0.5f - 32, static_cast<float>(y) + 0.5f - 32) / 32;
      const float t = std::clamp((r - 0.45f) / 0.55f, 0.0f, 1.0f);
      c.at(x, y) = {0, 0, 0, 1 - t * t * (3 - 2 * t)};
    }
  return c;
}

}  // namespace

std::vector<Image> surfaceTextures() {
  return {{"textures/wood.png", wood()},           {"textures/tiles.png", tiles()},
          {"textures/wallpaper.png", wallpaper()}, {"textures/paint.png", paint()},
          {"textures/floral.png", floral()},       {"textures/wall_tiles.png", wallTiles()},
          {"textures/carpet.png", carpet()},       {"textures/boards.png", boards()},
          {"textures/checker.png", checker()},     {"textures/concrete.png", concrete()},
          {"views/garden.png", gardenView()},      {"effects/blob_shadow.png", blobShadow()}};
}

}  // namespace assetgen
