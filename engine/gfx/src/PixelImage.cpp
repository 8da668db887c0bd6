/*
 * Flips pictures and moves them to and from PNG files through stb, with four bytes per pixel;
 * failures come back as a status or result.
 */
#include "engine/gfx/PixelImage.h"

#include <algorithm>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace eng::gfx {

void PixelImage::flipVertical() {
  // Half the rows suffice, as each swap settles two: with 5 rows, 0 and 4, then 1 and 3, and the
  // middle one stays.
  for (int y = 0; y < height_ / 2; ++y)
    std::swap_ranges(&at(0, y), &at(0, y) + width_, &at(0, height_ - 1 - y));
}

Status PixelImage::writePng(const std::string& path) const {
  if (empty()) return Status::fail("no picture to write to " + path);
  static_assert(sizeof(Rgba) == 4);
  if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4))
    return Status::fail("cannot write " + path);
  return {};
}

Result<PixelImage> PixelImage::readPng(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels makes stb convert the pixels to that layout, whatever count n reports
  // for the file.
  unsigned char* p = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!p) return Result<PixelImage>::fail("cannot read " + path + ": " + stbi_failure_reason());
  PixelImage img(w, h);
  std::memcpy(img.data(), p, static_cast<std::size_t>(w * h * 4));
  stbi_image_free(p);
  return img;
}

}  // namespace eng::gfx
