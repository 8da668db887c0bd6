// Tiling surface textures: each repeats seamlessly, its noise wrapping at the tile's edge.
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

}  // namespace

std::vector<Image> surfaceTextures() {
  return {{"textures/wood.png", wood()}, {"textures/tiles.png", tiles()}, {"textures/wallpaper.png", wallpaper()}};
}

}  // namespace assetgen
