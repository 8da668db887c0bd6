#include "engine/gfx/OcclusionGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::gfx {
namespace {

// Closer than this to the eye's plane a point projects too far to trust; its box hides nothing
// and is never hidden.
constexpr float kNearestDepth = 0.02f;
// Cells a face must cover by more than this much (in cells) on every side, against rounding.
constexpr float kMargin = 0.01f;

}  // namespace

void OcclusionGrid::reset(const Matrix4& viewProjection) {
  viewProjection_ = viewProjection;
  std::fill(&depth_[0][0], &depth_[0][0] + kRows * kColumns, std::numeric_limits<float>::infinity());
}

bool OcclusionGrid::project(Vector3 p, Projected& out) const {
  const float* m = viewProjection_.m;
  const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
  const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
  const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  if (!(w > kNearestDepth)) return false;
  out = {(x / w + 1) * 0.5f * kColumns, (y / w + 1) * 0.5f * kRows, w};
  return true;
}

int OcclusionGrid::addBox(const Vector3 (&corners)[8], Vector3 eye) {
  Vector3 centre;
  for (const Vector3& c : corners) centre = centre + c * 0.125f;
  Projected p[8];
  for (int i = 0; i < 8; ++i)
    if (!project(corners[i], p[i])) return 0;
  // Each face as its fixed axis and side; its corners in order around it.
  int covered = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const int a = 1 << ((axis + 1) % 3), b = 1 << ((axis + 2) % 3);
    for (int side = 0; side < 2; ++side) {
      const int base = side << axis;
      const int ring[4] = {base, base | a, base | a | b, base | b};
      const Vector3 faceCentre = (corners[ring[0]] + corners[ring[2]]) * 0.5f;
      if (dot(faceCentre - centre, eye - faceCentre) <= 0) continue;  // turned away
      const Projected q[4] = {p[ring[0]], p[ring[1]], p[ring[2]], p[ring[3]]};
      covered += addFace(q);
    }
  }
  return covered;
}

int OcclusionGrid::addFace(const Projected (&q)[4]) {
  // A face wholly in front of the eye stays convex on screen. A cell is covered when its four
  // corners are inside every edge; inside an edge is f(x, y) = A x + B y + C >= margin.
  float area = 0;
  for (int i = 0; i < 4; ++i) {
    const Projected &s = q[i], &e = q[(i + 1) % 4];
    area += s.x * e.y - e.x * s.y;
  }
  if (std::fabs(area) < 1) return 0;  // under a cell: covers none
  const float turn = area > 0 ? 1.0f : -1.0f;
  struct Edge {
    float a, b, c;
  } edges[4];
  float top = -1e30f, bottom = 1e30f, far = 0;
  for (int i = 0; i < 4; ++i) {
    const Projected &s = q[i], &e = q[(i + 1) % 4];
    // Left of s->e for a counter-clockwise ring: (e - s) x (p - s) >= 0.
    const float a = -(e.y - s.y) * turn, b = (e.x - s.x) * turn;
    const float len = std::hypot(a, b);
    edges[i] = {a / len, b / len, -(a * s.x + b * s.y) / len - kMargin};
    top = std::max(top, s.y);
    bottom = std::min(bottom, s.y);
    far = std::max(far, s.w);
  }
  const int firstRow = static_cast<int>(std::ceil(std::clamp(bottom, 0.0f, float(kRows))));
  const int lastRow = static_cast<int>(std::floor(std::clamp(top, 0.0f, float(kRows))));
  int covered = 0;
  for (int r = firstRow; r < lastRow; ++r) {
    // The cell's columns c with every corner x in {c, c + 1}, y in {r, r + 1} inside.
    float lo = 0, hi = kColumns;  // c >= lo and c + 1 <= hi
    bool empty = false;
    for (const Edge& e : edges) {
      for (float y : {static_cast<float>(r), static_cast<float>(r + 1)}) {
        const float rest = e.b * y + e.c;  // a x + rest >= 0
        if (e.a > 1e-6f) lo = std::max(lo, -rest / e.a);
        else if (e.a < -1e-6f) hi = std::min(hi, -rest / e.a);
        else if (rest < 0) empty = true;
      }
    }
    if (empty || lo >= hi) continue;
    const int c0 = static_cast<int>(std::ceil(lo)), c1 = static_cast<int>(std::floor(hi)) - 1;
    for (int c = c0; c <= c1; ++c) {
      depth_[r][c] = std::min(depth_[r][c], far);
      ++covered;
    }
  }
  return covered;
}

bool OcclusionGrid::hidden(const Bounds& box) const {
  float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f, nearest = 1e30f;
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner{i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y, i & 4 ? box.max.z : box.min.z};
    Projected p;
    if (!project(corner, p)) return false;
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
    nearest = std::min(nearest, p.w);
  }
  // Cells under the rectangle, clipped to the screen (what lies beyond it is not drawn).
  if (x1 < 0 || y1 < 0 || x0 >= kColumns || y0 >= kRows) return false;
  const int c0 = static_cast<int>(std::max(0.0f, x0)), c1 = static_cast<int>(std::min(kColumns - 1.0f, x1));
  const int r0 = static_cast<int>(std::max(0.0f, y0)), r1 = static_cast<int>(std::min(kRows - 1.0f, y1));
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c)
      if (!(depth_[r][c] < nearest)) return false;
  return true;
}

}  // namespace eng::gfx
