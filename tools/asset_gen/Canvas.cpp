/*
 * Builds shapes as closures that return a distance, paints them into a float pixel buffer and
 * encodes that buffer as PNG. Combined shapes call the shapes they hold, and Canvas::fill turns
 * the final distance into coverage for each pixel, then blends. TileNoise stands apart: it fills a
 * random lattice once and interpolates it on request. Results depend only on the arguments and
 * seeds given.
 */
#include "Canvas.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace assetgen {

// Alpha is blended like the colours, and t is not clamped: 0 gives a, 1 gives b.
Rgba mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// 0xe2b33c gives 226, 179 and 60 over 255. Bits above the low 24 are ignored; alpha comes only
// from its own argument.
Rgba rgb(int hex, float alpha) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f, alpha};
}

Shape circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Shape ellipse(float cx, float cy, float rx, float ry) {
  // Scaled circle: exact on the axes, close enough elsewhere for soft edges.
  const float k = std::min(rx, ry);
  // The zero line is the true ellipse; k turns the ratio back into pixels. Both radii are divisors
  // and must be above zero.
  return [=](float x, float y) { return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * k; };
}

Shape roundedBox(float cx, float cy, float halfW, float halfH, float radius) {
  return [=](float x, float y) {
    // Measures to a box shrunk by the radius, then takes the radius off. For halves 8 and 6 with
    // radius 2, a point 10 to the right of the centre has qx = 4 and qy = -4, so the result is 4 -
    // 2 = 2.
    const float qx = std::fabs(x - cx) - halfW + radius, qy = std::fabs(y - cy) - halfH + radius;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Shape capsule(float ax, float ay, float bx, float by, float r) {
  return [=](float x, float y) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    // The nearest point on the segment, clamped to its ends, which rounds them. When both ends
    // coincide t is 0, which avoids dividing by zero and gives a circle.
    const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - dx * t, py - dy * t) - r;
  };
}

Shape ring(float cx, float cy, float r, float thickness) {
  return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - thickness / 2; };
}

Shape unite(Shape a, Shape b) {
  // Captured by copy, so the result owns its operands and can outlive the arguments.
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Shape subtract(Shape a, Shape b) {
  // Negating b swaps its inside and outside, so only the part of a outside b stays negative.
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Shape intersect(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width), height_(height), px_(static_cast<std::size_t>(width * height), fill) {}

void Canvas::fill(const Shape& shape, Rgba color) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // A centre on the edge gives 0.5, half a pixel inside gives 1, half a pixel outside gives 0.
      const float coverage = std::clamp(0.5f - shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f, 1.0f);
      if (coverage <= 0) continue;
      Rgba& d = at(x, y);
      const float a = color.a * coverage;
      // Source-over with straight alpha: colours are weighted by their alphas, then divided by the
      // total. A 0.35 fill on an empty pixel thus keeps its full colour at alpha 0.35.
      const float outA = a + d.a * (1 - a);
      // Skipped when both alphas are zero, as the division below would have no divisor.
      if (outA <= 0) continue;
      d.r = (color.r * a + d.r * d.a * (1 - a)) / outA;
      d.g = (color.g * a + d.g * d.a * (1 - a)) / outA;
      d.b = (color.b * a + d.b * d.a * (1 - a)) / outA;
      d.a = outA;
    }
}

std::vector<std::uint8_t> Canvas::png() const {
  std::vector<std::uint8_t> rgba(px_.size() * 4);
  for (std::size_t i = 0; i < px_.size(); ++i) {
    const float c[4] = {px_[i].r, px_[i].g, px_[i].b, px_[i].a};
    for (int k = 0; k < 4; ++k)
      rgba[i * 4 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
  }
  std::vector<std::uint8_t> out;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        // Appends, so the bytes come out right however many pieces the encoder hands over.
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size);
      },
      &out, width_, height_, 4, rgba.data(), width_ * 4);
  return out;
}

TileNoise::TileNoise(std::uint64_t seed, int period, int cells)
    : period_(period), cells_(cells), lattice_(static_cast<std::size_t>(cells * cells)) {
  eng::RandomSource rng(seed);
  for (float& v : lattice_) v = rng.value();
}

float TileNoise::at(float x, float y) const {
  const float cell = static_cast<float>(period_) / static_cast<float>(cells_);
  const float fx = x / cell, fy = y / cell;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  const auto v = [&](int i, int j) {
    // In C++ -1 % 8 is -1, so the size is added and the remainder taken again, giving 7. With
    // period 64 and 8 cells, x = 60 lies between columns 7 and 8, and 8 wraps to 0; this makes
    // opposite edges meet.
    const int a = ((i % cells_) + cells_) % cells_, b = ((j % cells_) + cells_) % cells_;
    return lattice_[static_cast<std::size_t>(b * cells_ + a)];
  };
  // Smoothstep weights (0.25 becomes 0.156) flatten the slope at the lattice points, so cell
  // borders show no creases.
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const float top = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * sx;
  const float bottom = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * sx;
  return top + (bottom - top) * sy;
}

}  // namespace assetgen
