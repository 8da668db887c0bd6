// LightingGrid: point lights are shaded at the vertices, so a large box or plane lit by one
// needs vertices across its faces for the light to fall off there. This picks, for a unit
// cube or plane drawn at some world size, a copy whose lit faces are cut into cells of at
// most a given size (a face with every light behind it stays whole: the cuts cost the
// rasteriser), built once per shape and kept in the MeshLibrary. Used by the SceneCollector.
#pragma once
#include <cstdint>
#include <span>
#include <unordered_map>

#include "engine/gfx/Matrix4.h"

namespace eng::gfx {

class LightingGrid {
 public:
  // The mesh to draw in place of `mesh` at `model`, lit by point lights at `lights`, so that
  // no lit cell is wider than `cellMetres`; `mesh` itself when it is not a built-in box or
  // plane or needs no cutting.
  int meshFor(int mesh, const Matrix4& model, float cellMetres, std::span<const Vector3> lights);

  // Most cells along one edge: a 100 m floor at 0.75 m cells still makes a small mesh.
  static constexpr int kMaxCells = 32;

 private:
  int cube_ = -2, plane_ = -2;  // library ids, looked up on first use
  std::unordered_map<std::uint32_t, int> grids_;
};

}  // namespace eng::gfx
