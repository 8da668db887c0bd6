/*
 * Hands out texture ids by name. resolve looks in the table first, then for a pattern computed in
 * code, then for a PNG under the asset directory, and stores what it finds, so a texture already
 * in the table wins over the other two. The patterns come from fill, which calls a small function
 * for each pixel and so needs no files.
 */
#include "engine/gfx/TextureLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/gfx/PixelImage.h"

namespace eng::gfx {

namespace {

// Adding 0.5 rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Fills a size x size texture from f(u, v) -> (grey or rgb, alpha), u and v in 0..1 at
// pixel centres.
template <class F>
TextureData fill(int size, float tileMetres, F f) {
  TextureData t{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4)), tileMetres};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      // a starts at 1, so a pattern that sets only the colour is opaque. rgb has no start value,
      // so f must set all three.
      float rgb[3], a = 1;
      f(u, v, rgb, a);
      std::uint8_t* p = &t.rgba[static_cast<std::size_t>((y * size + x) * 4)];
      p[0] = byte(rgb[0]);
      p[1] = byte(rgb[1]);
      p[2] = byte(rgb[2]);
      p[3] = byte(a);
    }
  return t;
}

void grey(float* rgb, float g) { rgb[0] = rgb[1] = rgb[2] = g; }

// A repeatable hash noise in 0..1.
float hashNoise(int x, int y) {
  // The inputs are whole numbers, so a pattern that passes a cell's index gets one value for the
  // whole cell.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

}  // namespace

TextureLibrary& TextureLibrary::instance() {
  static TextureLibrary library;
  return library;
}

int TextureLibrary::add(std::string_view name, TextureData texture) { return textures_.put(name, std::move(texture)); }

// Returns -1 for an empty name or one found nowhere. A miss is not stored, so the next call
// searches again.
int TextureLibrary::resolve(std::string_view name) {
  if (name.empty()) return -1;
  const std::string key = NamedTable<TextureData>::lowered(name);
  if (const int id = textures_.find(key); id >= 0) return id;
  TextureData t = makeBuiltin(key);
  if (t.width == 0 && !assetDir_.empty()) {
    // The table and the patterns use the lowered name, but the path keeps the caller's capitals,
    // which matter on case-sensitive file systems.
    const std::string path = assetDir_ + "/" + std::string(name) + ".png";
    if (std::ifstream(path).good())
      if (auto img = PixelImage::readPng(path)) {
        t.width = img->width();
        t.height = img->height();
        t.rgba.resize(static_cast<std::size_t>(t.width * t.height * 4));
        std::memcpy(t.rgba.data(), img->data(), t.rgba.size());
        // The name's prefix sets the use: textures/ gets a tile size of 1, ui/ a border of a
        // quarter of the shorter side, so 64 x 32 gives 8.
        if (key.rfind("textures/", 0) == 0) t.tileMetres = 1;
        else if (key.rfind("ui/", 0) == 0) t.border = std::min(t.width, t.height) / 4;
      }
  }
  if (t.width == 0) return -1;
  return add(key, std::move(t));
}

TextureData TextureLibrary::makeBuiltin(std::string_view name) {
  auto disc = [](float u, float v) { return std::hypot(u - 0.5f, v - 0.5f) * 2; };  // 0 centre, 1 edge
  if (name == "white") return fill(4, 0, [](float, float, float* c, float&) { grey(c, 1); });
  if (name == "checker")  // 0.5 m squares
    return fill(64, 1, [](float u, float v, float* c, float&) { grey(c, ((u < 0.5f) != (v < 0.5f)) ? 1.0f : 0.55f); });
  if (name == "stripes")
    return fill(64, 1, [](float u, float, float* c, float&) { grey(c, std::fmod(u * 4, 1.0f) < 0.5f ? 1.0f : 0.7f); });
  if (name == "grid")  // 0.25 m cells with thin dark lines
    return fill(128, 1, [](float u, float v, float* c, float&) {
      // The position inside a cell, from 0 up to 1: u = 0.3 gives 1.2, so 0.2 into the second
      // cell.
      const float fu = std::fmod(u * 4, 1.0f), fv = std::fmod(v * 4, 1.0f);
      grey(c, (fu < 0.04f || fv < 0.04f) ? 0.45f : 1.0f);
    });
  if (name == "tiles")  // 0.33 m tiles with grout
    return fill(96, 1, [](float u, float v, float* c, float&) {
      const float fu = std::fmod(u * 3, 1.0f), fv = std::fmod(v * 3, 1.0f);
      const bool grout = fu < 0.05f || fv < 0.05f;
      const float shade = 0.9f + 0.1f * hashNoise(static_cast<int>(u * 3), static_cast<int>(v * 3));
      grey(c, grout ? 0.6f : shade);
    });
  if (name == "planks")  // boards 0.2 m wide, 1 m long with staggered ends, faint grain
    return fill(128, 1, [](float u, float v, float* c, float&) {
      const int board = static_cast<int>(u * 5);
      const float fu = std::fmod(u * 5, 1.0f);
      // Each board is shifted by 0.37 more than the one before: board 2 at v = 0.5 gives 1.24, so
      // 0.24 along its second piece.
      const float fv = std::fmod(v + 0.37f * static_cast<float>(board), 1.0f);
      // The number changes where a board's piece ends, so grain and shade change there too: board
      // 2 has piece 14 at v = 0.1 and 15 at v = 0.5.
      const int piece = board * 7 + static_cast<int>(v + 0.37f * static_cast<float>(board));
      const float grain = 0.95f + 0.05f * std::sin(v * 70 + hashNoise(piece, 7) * 30 + 1.5f * std::sin(u * 31));
      const bool gap = fu < 0.03f || fv < 0.01f;
      const float g = gap ? 0.5f : grain * (0.78f + 0.22f * hashNoise(piece, 3));
      c[0] = g;
      c[1] = g * 0.8f;
      c[2] = g * 0.6f;
    });
  if (name == "noise")
    return fill(64, 1, [](float u, float v, float* c, float&) {
      grey(c, 0.8f + 0.2f * hashNoise(static_cast<int>(u * 64), static_cast<int>(v * 64)));
    });
  if (name == "circle")
    return fill(64, 0, [&](float u, float v, float* c, float& a) {
      grey(c, 1);
      // The factor 16 fades the outer sixteenth of the radius, 2 of its 32 pixels, for a soft
      // edge.
      a = std::clamp((1 - disc(u, v)) * 16, 0.0f, 1.0f);
    });
  if (name == "ring")
    return fill(64, 0, [&](float u, float v, float* c, float& a) {
      grey(c, 1);
      // The band runs from 0.65 to 0.95 of the radius and reaches full alpha 0.05 inside each
      // edge.
      a = std::clamp((0.15f - std::fabs(disc(u, v) - 0.8f)) * 20, 0.0f, 1.0f);
    });
  if (name == "spot")
    return fill(64, 0, [&](float u, float v, float* c, float& a) {
      grey(c, 1);
      const float d = std::clamp(1 - disc(u, v), 0.0f, 1.0f);
      // Squaring softens the falloff: halfway out alpha is 0.25.
      a = d * d;
    });
  if (name == "rounded") {
    TextureData t = fill(64, 0, [](float u, float v, float* c, float& a) {
      grey(c, 1);
      const float r = 0.25f;
      // dx and dy measure how far the point lies outside an inner square of half-width 0.25.
      // Cutting at distance r from that square gives straight sides and round corners, with a fade
      // one pixel wide.
      const float dx = std::max(std::fabs(u - 0.5f) - (0.5f - r), 0.0f);
      const float dy = std::max(std::fabs(v - 0.5f) - (0.5f - r), 0.0f);
      a = std::clamp((r - std::hypot(dx, dy)) * 64, 0.0f, 1.0f);
    });
    // The corner radius in pixels, 0.25 * 64, so the round corners lie wholly inside the border.
    t.border = 16;
    return t;
  }
  return {};
}

}  // namespace eng::gfx
