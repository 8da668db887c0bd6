// OcclusionGrid: a coarse depth map of the screen, for scenes with no rooms to cull by. The
// faces of the nearest big solid boxes are laid down cell by cell, each cell keeping the
// nearest depth at which some face covers it wholly (that face's farthest corner). A mesh
// is hidden when every cell under its screen rectangle is covered nearer than its own
// nearest point. The test only ever errs towards drawing: a cell a face covers in part, a
// corner behind the eye, a box that is not solid, all leave the mesh visible.
#pragma once
#include "engine/gfx/Frustum.h"
#include "engine/gfx/Matrix4.h"
#include "engine/math/Vector3.h"

namespace eng::gfx {

class OcclusionGrid {
 public:
  static constexpr int kColumns = 96, kRows = 54;

  // Clears the map for a view.
  void reset(const Matrix4& viewProjection);
  // A solid box (a cube under its model), by its corners: corner i is the model's corner at
  // x = i & 1, y = i >> 1 & 1, z = i >> 2 & 1 of the unit box. Only the faces turned
  // towards `eye` are laid down. Returns how many cells the box covers now.
  int addBox(const Vector3 (&corners)[8], Vector3 eye);
  // True when every point of the world box is behind what the map holds.
  bool hidden(const Bounds& box) const;

 private:
  struct Projected {
    float x, y;  // in cells
    float w;     // depth along the view, metres
  };
  bool project(Vector3 p, Projected& out) const;
  int addFace(const Projected (&q)[4]);

  Matrix4 viewProjection_;
  float depth_[kRows][kColumns];
};

}  // namespace eng::gfx
