// Frustum: the six planes of a camera's view volume, for culling what the renderer would
// draw outside the screen. Built from a view-projection matrix.
#pragma once
#include "engine/gfx/Matrix4.h"
#include "engine/math/Vector3.h"

namespace eng::gfx {

// An axis-aligned box by its corners.
struct Bounds {
  Vector3 min, max;
  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 extents() const { return (max - min) * 0.5f; }
  // The box around this one after transforming it by an affine matrix.
  Bounds transformed(const Matrix4& m) const;
};

class Frustum {
 public:
  explicit Frustum(const Matrix4& viewProjection);
  // False only when the box lies wholly outside one of the planes (a conservative test).
  bool intersects(const Bounds& box) const;

 private:
  struct Plane {
    Vector3 n;
    float d;
  };
  Plane planes_[6];
};

}  // namespace eng::gfx
