// PixelImage: an 8-bit RGBA picture in memory, top row first: what a screenshot or a frame
// read-back gives, and what tests look at pixel by pixel. Writes and reads PNG files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace eng::gfx {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
};

class PixelImage {
 public:
  PixelImage() = default;
  PixelImage(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height)) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_.empty(); }
  // x from the left, y from the top.
  Rgba& at(int x, int y) { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
  const Rgba& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
  // x from the left, y from the bottom: the orientation of screen pixels and UI rects.
  const Rgba& atScreen(int x, int y) const { return at(x, height_ - 1 - y); }
  Rgba* data() { return pixels_.data(); }
  const Rgba* data() const { return pixels_.data(); }

  // Mirrors the rows (GL reads frames bottom row first).
  void flipVertical();

  Status writePng(const std::string& path) const;
  static Result<PixelImage> readPng(const std::string& path);

 private:
  int width_ = 0, height_ = 0;
  std::vector<Rgba> pixels_;
};

}  // namespace eng::gfx
