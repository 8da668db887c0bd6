// UiMeshBuilder: turns the UI model (canvases, Images, Texts) into quads for the renderer.
// Screen-space canvases come out in screen pixels in draw order: lower sort orders first,
// then hierarchy order (children over their parent), the order UiInput hit-tests in
// reverse. A world-space canvas comes out in world positions, turned to face the camera.
// Inactive objects, disabled canvases and graphics, fully transparent graphics and rects
// scaled to nothing give no quads. A Sliced image keeps its sprite's border unstretched (a
// sprite without a border draws as Simple); Filled images crop horizontally, vertically or
// radially (clockwise from twelve o'clock).
#pragma once
#include <string>
#include <unordered_set>

#include "engine/core/World.h"
#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/TextureLibrary.h"
#include "QuadStream.h"
#include "TextLayout.h"

namespace eng::ui {
class Canvas;
class Graphic;
class Image;
class Text;
struct Rect;
}  // namespace eng::ui

namespace eng::gfx {

class UiMeshBuilder {
 public:
  explicit UiMeshBuilder(const FontAtlas& atlas) : atlas_(atlas) {}

  void addScreenCanvases(World& world, QuadStream& out);
  void addWorldCanvas(ui::Canvas& canvas, Vector3 cameraRight, Vector3 cameraUp, QuadStream& out);

 private:
  // Output point = origin + x * xAxis + y * yAxis for a point (x, y) in the rect's units.
  struct Mapping {
    Vector3 origin{}, xAxis{1, 0, 0}, yAxis{0, 1, 0};
    Vector3 operator()(float x, float y) const { return origin + xAxis * x + yAxis * y; }
  };
  void addGraphic(ui::Graphic& g, const ui::Rect& rect, float sizeScale, const Mapping& map, QuadStream& out);
  // sizeScale: output units per canvas unit of the graphic (canvas and local scales).
  void addImage(ui::Image& image, const ui::Rect& rect, float sizeScale, const Mapping& map, QuadStream& out);
  // border: the sprite's border in output units.
  void addSliced(ui::Image& image, const ui::Rect& rect, float border, const Mapping& map, int tex, const TextureData& t,
                 QuadStream& out);
  void addText(ui::Text& text, const ui::Rect& rect, float sizeScale, const Mapping& map, QuadStream& out);
  int spriteTexture(const std::string& name);

  const FontAtlas& atlas_;
  std::vector<GlyphQuad> glyphs_;
  std::unordered_set<std::string> warned_;
};

}  // namespace eng::gfx
