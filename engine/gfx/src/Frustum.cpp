#include "engine/gfx/Frustum.h"

#include <cmath>

namespace eng::gfx {

Bounds Bounds::transformed(const Matrix4& m) const {
  // Centre moves as a point; the half size grows by the absolute basis (Arvo's method).
  const Vector3 c = m.transformPoint(center());
  const Vector3 e = extents();
  Vector3 r;
  for (int row = 0; row < 3; ++row) {
    float s = std::fabs(m.at(row, 0)) * e.x + std::fabs(m.at(row, 1)) * e.y + std::fabs(m.at(row, 2)) * e.z;
    (row == 0 ? r.x : row == 1 ? r.y : r.z) = s;
  }
  return {c - r, c + r};
}

Frustum::Frustum(const Matrix4& vp) {
  // Gribb-Hartmann: each plane is the last row plus or minus one of the others.
  auto row = [&](int r) { return Vector4{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
  const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  const Vector4 raw[6] = {
      {r3.x + r0.x, r3.y + r0.y, r3.z + r0.z, r3.w + r0.w}, {r3.x - r0.x, r3.y - r0.y, r3.z - r0.z, r3.w - r0.w},
      {r3.x + r1.x, r3.y + r1.y, r3.z + r1.z, r3.w + r1.w}, {r3.x - r1.x, r3.y - r1.y, r3.z - r1.z, r3.w - r1.w},
      {r3.x + r2.x, r3.y + r2.y, r3.z + r2.z, r3.w + r2.w}, {r3.x - r2.x, r3.y - r2.y, r3.z - r2.z, r3.w - r2.w},
  };
  for (int i = 0; i < 6; ++i) planes_[i] = {{raw[i].x, raw[i].y, raw[i].z}, raw[i].w};
}

bool Frustum::intersects(const Bounds& box) const {
  const Vector3 c = box.center(), e = box.extents();
  for (const Plane& p : planes_) {
    const float reach = std::fabs(p.n.x) * e.x + std::fabs(p.n.y) * e.y + std::fabs(p.n.z) * e.z;
    if (dot(p.n, c) + p.d < -reach) return false;
  }
  return true;
}

}  // namespace eng::gfx
