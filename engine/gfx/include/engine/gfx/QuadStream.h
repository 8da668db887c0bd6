// QuadStream: coloured, textured quads collected for one blended pass (UI, sprites, particles,
// world-space canvases), merged into batches of consecutive quads that share a texture.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace eng::gfx {

struct QuadVertex {
  Vector3 position;
  float u, v;
  std::uint8_t rgba[4];
};

// kAtlasTexture is the font atlas (coverage only); other values are TextureLibrary ids.
inline constexpr int kAtlasTexture = -1;

struct QuadBatch {
  int texture = kAtlasTexture;
  std::uint32_t firstIndex = 0, indexCount = 0;
};

class QuadStream {
 public:
  // Corners in order around the quad (lower-left, upper-left, upper-right, lower-right), with
  // their texture coordinates.
  void quad(const Vector3 (&corners)[4], const Vector2 (&uvs)[4], Color color, int texture);
  void clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }
  bool empty() const { return indices.empty(); }

  std::vector<QuadVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<QuadBatch> batches;
};

}  // namespace eng::gfx
