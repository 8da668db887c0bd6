// PixelCanvas: 2D drawing in software on a PixelImage, for pictures made without a GPU (the
// level map). Coordinates are pixels as floats, x from the left and y from the top; a pixel's
// centre is at (x + 0.5, y + 0.5). Every shape is anti-aliased by sampling each pixel it
// touches at 4 x 4 points and blends over what is there by its colour's alpha times the
// covered share, so the same calls always give the same pixels. Shapes may lie partly or
// wholly outside the picture.
#pragma once
#include <span>
#include <string_view>

#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/PixelImage.h"
#include "engine/math/Vector3.h"

namespace eng::gfx {

class PixelCanvas {
 public:
  explicit PixelCanvas(PixelImage& image) : image_(image) {}

  PixelImage& image() { return image_; }
  void clear(Rgba colour);
  void fillRect(Vector2 min, Vector2 max, Rgba colour);
  // Any simple polygon (even-odd rule); fewer than three points draws nothing.
  void fillPolygon(std::span<const Vector2> points, Rgba colour);
  // The closed outline of a polygon, `width` pixels wide; `dash` > 0 draws dashes and gaps of
  // that many pixels.
  void strokePolygon(std::span<const Vector2> points, float width, Rgba colour, float dash = 0);
  // A segment with round ends, `width` pixels wide.
  void line(Vector2 a, Vector2 b, float width, Rgba colour);
  void disc(Vector2 centre, float radius, Rgba colour);
  void ring(Vector2 centre, float radius, float width, Rgba colour);

  // Text in the atlas's font, `pixels` high (the font's em size), starting at `origin` on the
  // baseline. Invalid UTF-8 bytes and characters the atlas lacks show as '?'.
  void text(const FontAtlas& font, Vector2 origin, std::string_view utf8, float pixels, Rgba colour,
            bool bold = false);
  static float textWidth(const FontAtlas& font, std::string_view utf8, float pixels, bool bold = false);

 private:
  // Blends `colour` over pixel (x, y) by coverage 0..1; outside the picture nothing happens.
  void blend(int x, int y, Rgba colour, float coverage);
  // Calls inside(point) at 16 points of every pixel of the box and blends by the share inside.
  template <class Inside>
  void cover(Vector2 min, Vector2 max, Rgba colour, Inside inside);

  PixelImage& image_;
};

}  // namespace eng::gfx
