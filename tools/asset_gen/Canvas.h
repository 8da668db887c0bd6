// Canvas: a small RGBA painting surface for the asset tool's textures, avatars and icons.
// Shapes are signed distance functions in pixels, painted with a one-pixel soft edge.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;  // 0..1, straight (not premultiplied) alpha
};
Rgba mix(Rgba a, Rgba b, float t);
Rgba rgb(int hex, float alpha = 1);  // 0xRRGGBB

// Distance in pixels from (x, y) to a shape's edge; negative inside.
using Shape = std::function<float(float x, float y)>;
Shape circle(float cx, float cy, float r);
Shape ellipse(float cx, float cy, float rx, float ry);
Shape roundedBox(float cx, float cy, float halfW, float halfH, float radius);
Shape capsule(float ax, float ay, float bx, float by, float r);
Shape ring(float cx, float cy, float r, float thickness);
Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
Shape intersect(Shape a, Shape b);

class Canvas {
 public:
  Canvas(int width, int height, Rgba fill = {0, 0, 0, 0});
  int width() const { return width_; }
  int height() const { return height_; }
  Rgba& at(int x, int y) { return px_[static_cast<std::size_t>(y * width_ + x)]; }
  // Paints `color` over the canvas inside `shape`, sampled at pixel centres.
  void fill(const Shape& shape, Rgba color);
  // PNG bytes, 8 bits per channel.
  std::vector<std::uint8_t> png() const;

 private:
  int width_, height_;
  std::vector<Rgba> px_;
};

// Value noise that repeats every `period` pixels, so textures tile. 0..1.
class TileNoise {
 public:
  TileNoise(std::uint64_t seed, int period, int cells);
  float at(float x, float y) const;

 private:
  int period_, cells_;
  std::vector<float> lattice_;
};

}  // namespace assetgen
