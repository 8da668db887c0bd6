// LightingGrid: point lights are shaded at the vertices, so a large box or plane lit by one
// needs vertices across its faces for the light to fall off there. This picks, for a unit
// cube, slab or plane drawn at some world size, a copy whose lit faces are cut into cells: finer
// where a light is close to the face (its pool is small and bright), coarser where it is far,
// and not at all where every light is behind the face (cuts cost the rasteriser). Each shape
// is built once and kept in the MeshLibrary. Used by the SceneCollector.
#pragma once
#include <cstdint>
#include <span>
#include <unordered_map>

#include "engine/gfx/Matrix4.h"

namespace eng::gfx {

struct MeshData;

// Appends a unit box's faces (the slab's five: no -Z face), face f cut into cu[f] x cv[f]
// cells, in the order and layout the cut cube and the baked lighting share (+x, -x, +y, -y,
// +z, -z; rows along v, corners along u).
void appendBoxGrid(MeshData& m, bool slab, const int cu[6], const int cv[6]);
// Metres a unit box's face `face` spans along its u (or v) direction at `model`.
float boxFaceMetres(const Matrix4& model, int face, bool alongV);

struct LightReach {
  Vector3 position;
  float range;  // metres
};

class LightingGrid {
 public:
  // The mesh to draw in place of `mesh` at `model`, lit by `lights`: a face's cells are
  // about as wide as its nearest light is far from it (and at most half that light's range),
  // kept within [cellMetres / 2, cellMetres * 2]. `mesh` itself when it is not a built-in box
  // or plane or needs no cutting.
  int meshFor(int mesh, const Matrix4& model, float cellMetres, std::span<const LightReach> lights);

  // Most cells along one edge: a 100 m floor still makes a small mesh.
  static constexpr int kMaxCells = 32;

 private:
  int cube_ = -2, slab_ = -2, plane_ = -2;  // library ids, looked up on first use
  std::unordered_map<std::uint64_t, int> grids_;
};

}  // namespace eng::gfx
