// Renderer: draws a World's frame: the 3D scene through the enabled Camera (meshes, lights,
// sprites, particles, outlines, world-space canvases), then the screen-space UI on top. Each
// camera clears to the background, so with several enabled the last in hierarchy order shows.
// The game loop and the screenshot tool own one; gameplay never calls it. The OpenGL ES
// backend is createGlRenderer (engine/gfx/GlRenderer.h); NullRenderer draws nothing.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/PixelImage.h"
#include "engine/math/Color.h"

namespace eng {
class World;
}

namespace eng::gfx {

struct RenderSettings {
  // Used when the scene has no RenderEnvironment.
  Color ambientColor{0.36f, 0.38f, 0.42f, 1};
  Color backgroundColor{0.52f, 0.62f, 0.74f, 1};
  // Drawn where no camera is (a UI-only scene).
  Color noCameraColor{0.08f, 0.09f, 0.11f, 1};
  // Folder of "<name>.png" textures and sprites; empty: built-ins and added ones only.
  std::string assetDirectory;
  // The UI text's fonts, glyph size and atlas (FontAtlas.h).
  FontAtlasSettings fonts;
  // Point lights shaded per pixel (at most 8); the ones nearest the camera win when a scene
  // has more. Each mesh is shaded only with the ones whose range reaches it.
  int maxPointLights = 8;
  // Point lights are shaded at the vertices (a software renderer cannot afford them per
  // pixel on two cores), so the lit faces of a built-in box or plane are drawn cut into cells
  // and the light still falls off smoothly across a floor. A cell is about as wide as the
  // nearest light is far from its face, within half to twice this many metres; 0 never cuts.
  float lightCellMetres = 1.5f;
  // Lays down depth first so every visible pixel is shaded once. Opaque meshes are drawn
  // front to back anyway, and on llvmpipe the extra pass costs more than it saves, so it
  // is off unless a scene with heavy overdraw asks for it.
  bool depthPrepass = false;
  // How a tiling surface texture (a floor, a wall) is sampled where it shows smaller than its
  // texels. Mipmapped costs a GPU next to nothing. On a software rasteriser choosing the mip
  // level of every pixel quad is about a fifth of a house frame, while surfaces of 64 texels
  // a metre are magnified nearly everywhere a player looks; there Auto samples the full
  // image, which only sharpens the farthest walls and floors. Pictures, sprites and text
  // stay mipmapped.
  enum class SurfaceFiltering { Auto, Mipmapped, FullImage };
  SurfaceFiltering surfaceFiltering = SurfaceFiltering::Auto;
};

// Counts for the last frame.
struct RenderStats {
  int drawCalls = 0;
  int meshesDrawn = 0;    // mesh instances that passed culling
  int meshesCulled = 0;   // mesh instances outside the view or in rooms out of sight
  int triangles = 0;      // of the lit meshes drawn (opaque and blended)
  int quads = 0;          // sprites, particles and UI quads
  int pointLights = 0;    // point lights shaded
  int textGlyphs = 0;     // glyphs held in the UI font's atlas
  std::size_t textAtlasBytes = 0;  // its texture (one byte a texel) and glyph caches, CPU side
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws the frame into the current framebuffer of width x height pixels.
  virtual void render(World& world, int width, int height) = 0;
  virtual const RenderStats& stats() const = 0;
  // The last frame as drawn (call before the window presents it).
  virtual Result<PixelImage> capture() = 0;
  // Blocks until the frame is drawn (timing and read-back).
  virtual void finish() {}
};

class NullRenderer final : public Renderer {
 public:
  void render(World&, int, int) override {}
  const RenderStats& stats() const override { return stats_; }
  Result<PixelImage> capture() override { return Result<PixelImage>::fail("the null renderer draws nothing"); }

 private:
  RenderStats stats_;
};

}  // namespace eng::gfx
