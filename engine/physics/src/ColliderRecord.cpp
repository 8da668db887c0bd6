/*
 * Derives a collider's world geometry from its settings and pose, and tests pairs of shapes for
 * overlap. updateGeometry() has to run after each pose change, because the tests read only the
 * frame, scaled sizes and core segment it stores. A sphere or capsule counts as a segment with a
 * radius, so pairs that include one go through overlapsRounded(); box and mesh pairs have their
 * own tests. Mesh tests work in the mesh's frame and use its BVH to pick candidate triangles.
 */
#include "ColliderRecord.h"

#include <algorithm>
#include <cmath>

namespace eng::physics {

namespace {

Vector3 absv(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
Vector3 vmin(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
Vector3 vmax(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }

// A mesh query happens in the mesh's scaled local space (rotation undone, scale kept):
// Bullet hands triangles unscaled, the context scales them on the way in.
struct MeshQuery {
  Vector3 scale;
  Vector3 p, q;  // query segment, scaled local
  float r2 = 0;
  Frame box;     // box query: the box in scaled local space
  Vector3 half;
};

// Converts a box from scaled to unscaled mesh space, where the BVH lives. Needs non-zero scale
// components. A negative scale swaps the ends, hence the second min/max: with scale.x = -2, the
// range 2..6 becomes -1..-3 and is stored as -3..-1.
void meshLocalBounds(const ColliderRecord& m, Vector3 lo, Vector3 hi, Vector3& outLo, Vector3& outHi) {
  Vector3 s = m.pose.scale;
  Vector3 a{lo.x / s.x, lo.y / s.y, lo.z / s.z}, b{hi.x / s.x, hi.y / s.y, hi.z / s.z};
  outLo = vmin(a, b);
  outHi = vmax(a, b);
}

bool boxOverlapsMesh(const ColliderRecord& box, const ColliderRecord& mesh) {
  MeshQuery q;
  q.scale = mesh.pose.scale;
  q.half = box.half;
  q.box.origin = mesh.frame.toLocal(box.frame.origin);
  q.box.aligned = false;
  Vector3 ext;
  for (int i = 0; i < 3; ++i) {
    q.box.axis[i] = mesh.frame.dirToLocal(box.frame.axis[i]);
    // Sums the box's reach along each mesh axis. Half extents (2,1,1) turned 90 degrees about z
    // give ext (1,2,1).
    ext += absv(q.box.axis[i]) * component(box.half, i);
  }
  Vector3 lo, hi;
  meshLocalBounds(mesh, q.box.origin - ext, q.box.origin + ext, lo, hi);
  return mesh.mesh->anyTriangle(lo, hi, [](void* ctx, Vector3 a, Vector3 b, Vector3 c) {
    auto& mq = *static_cast<MeshQuery*>(ctx);
    // Scales each corner first, then moves it into the box's frame, where the box is centred and
    // axis-aligned.
    return triangleBoxOverlap(mq.box.toLocal(scale(a, mq.scale)), mq.box.toLocal(scale(b, mq.scale)),
                              mq.box.toLocal(scale(c, mq.scale)), mq.half);
  }, &q);
}

}  // namespace

void ColliderRecord::updateGeometry() {
  const Quaternion& q = pose.rotation;
  const Vector3 s = pose.scale;
  // A normalised rotation with a zero vector part is the identity, so the axes can be set exactly,
  // without rounding.
  frame.aligned = q.x == 0 && q.y == 0 && q.z == 0;
  frame.axis[0] = frame.aligned ? Vector3{1, 0, 0} : q * Vector3{1, 0, 0};
  frame.axis[1] = frame.aligned ? Vector3{0, 1, 0} : q * Vector3{0, 1, 0};
  frame.axis[2] = frame.aligned ? Vector3{0, 0, 1} : q * Vector3{0, 0, 1};
  // Uses the axes set above: the center offset is scaled, then rotated, then added to the
  // position.
  frame.origin = pose.position + frame.dirToWorld(scale(center, s));

  Vector3 ext;  // world half size of the bounds
  switch (shape) {
    case ColliderShape::Box:
      // A mirroring (negative) scale must not produce negative half extents.
      half = absv(scale(halfExtents, s));
      for (int i = 0; i < 3; ++i) ext += absv(frame.axis[i]) * component(half, i);
      aabbMin = frame.origin - ext;
      aabbMax = frame.origin + ext;
      break;
    case ColliderShape::Sphere:
    case ColliderShape::Capsule: {
      Vector3 as = absv(s);
      float halfSegment = 0;
      if (shape == ColliderShape::Sphere) {
        // A sphere stays a sphere under uneven scale by taking the largest factor: radius 1 at
        // scale (1,2,3) becomes 3.
        r = radius * std::max({as.x, as.y, as.z});
      } else {
        r = radius * std::max(as.x, as.z);
        // height includes both caps. Height 2 with radius 0.5 leaves a half segment of 0.5; a
        // height below twice the radius clamps to 0, and the capsule acts as a sphere.
        halfSegment = std::max(0.0f, 0.5f * height * as.y - r);
      }
      segA = frame.origin - frame.axis[1] * halfSegment;
      segB = frame.origin + frame.axis[1] * halfSegment;
      aabbMin = vmin(segA, segB) - Vector3{r, r, r};
      aabbMax = vmax(segA, segB) + Vector3{r, r, r};
      break;
    }
    case ColliderShape::Mesh: {
      Vector3 lo = mesh->localMin(), hi = mesh->localMax();
      aabbMin = aabbMax = frame.toWorld(scale(lo, s));
      // The bits of k choose hi or lo per axis: k = 5 takes hi.x, lo.y, hi.z. Corner 0 has already
      // seeded the bounds.
      for (int k = 1; k < 8; ++k) {
        Vector3 corner{(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z};
        Vector3 w = frame.toWorld(scale(corner, s));
        aabbMin = vmin(aabbMin, w);
        aabbMax = vmax(aabbMax, w);
      }
      break;
    }
  }
}

// Compares squared distances with a strict less-than, so shapes that merely touch do not overlap.
// A zero-length segment takes the simpler point tests in the box and mesh cases.
bool overlapsRounded(const ColliderRecord& c, Vector3 p, Vector3 q, float r) {
  switch (c.shape) {
    case ColliderShape::Box: {
      Vector3 a = c.frame.toLocal(p);
      if (p == q) return pointBoxDist2(a, c.half) < r * r;
      float t;
      return segmentBoxDist2(a, c.frame.toLocal(q), c.half, t) < r * r;
    }
    case ColliderShape::Sphere:
    case ColliderShape::Capsule: {
      // Two rounded shapes overlap when their core segments are closer than the sum of the radii:
      // 0.5 and 1 overlap below a distance of 1.5.
      float rr = r + c.r;
      Vector3 c1, c2;
      return segmentSegmentDist2(p, q, c.segA, c.segB, c1, c2) < rr * rr;
    }
    case ColliderShape::Mesh: {
      MeshQuery mq;
      mq.scale = c.pose.scale;
      mq.p = c.frame.toLocal(p);
      mq.q = c.frame.toLocal(q);
      mq.r2 = r * r;
      Vector3 lo, hi, pad{r, r, r};
      // The segment's bounds are widened by the radius before unscaling, so triangles beside the
      // segment are still found.
      meshLocalBounds(c, vmin(mq.p, mq.q) - pad, vmax(mq.p, mq.q) + pad, lo, hi);
      return c.mesh->anyTriangle(lo, hi, [](void* ctx, Vector3 a, Vector3 b, Vector3 cc) {
        auto& m = *static_cast<MeshQuery*>(ctx);
        a = scale(a, m.scale);
        b = scale(b, m.scale);
        cc = scale(cc, m.scale);
        if (m.p == m.q) return (closestPointOnTriangle(m.p, a, b, cc) - m.p).sqrLength() < m.r2;
        Vector3 s, t;
        return segmentTriangleDist2(m.p, m.q, a, b, cc, s, t) < m.r2;
      }, &mq);
    }
  }
  return false;
}

// Overlap is symmetric, so the arguments may be swapped to put the rounded shape, or the box of a
// box-mesh pair, in the role the helper expects.
bool collidersOverlap(const ColliderRecord& a, const ColliderRecord& b) {
  if (a.isRounded()) return overlapsRounded(b, a.segA, a.segB, a.r);
  if (b.isRounded()) return overlapsRounded(a, b.segA, b.segB, b.r);
  bool aBox = a.shape == ColliderShape::Box, bBox = b.shape == ColliderShape::Box;
  if (aBox && bBox) return boxBoxOverlap(a.frame, a.half, b.frame, b.half);
  if (aBox) return boxOverlapsMesh(a, b);
  if (bBox) return boxOverlapsMesh(b, a);
  return false;
}

}  // namespace eng::physics
