// ShapeTests: exact analytic narrowphase for PhysicsWorld (rays, points, segments against
// boxes, spheres, capsules and triangles). Bullet's convex tests carry margins and GJK
// tolerances; these do not, so box answers match a plain slab / closest-point test.
#pragma once
#include <cmath>
#include <limits>

#include "engine/math/Vector3.h"

namespace eng::physics {

inline float component(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// A shape's placement: its centre and the world directions of its local axes (unit).
struct Frame {
  Vector3 origin;
  Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  bool aligned = true;  // axes are exactly the world axes: skips the rotation

  Vector3 dirToLocal(Vector3 v) const {
    return aligned ? v : Vector3{dot(v, axis[0]), dot(v, axis[1]), dot(v, axis[2])};
  }
  Vector3 toLocal(Vector3 p) const { return dirToLocal(p - origin); }
  Vector3 dirToWorld(Vector3 v) const {
    return aligned ? v : axis[0] * v.x + axis[1] * v.y + axis[2] * v.z;
  }
  Vector3 toWorld(Vector3 p) const { return origin + dirToWorld(p); }
};

// Ray o + t*d (d unit, box-local) against the box [-h, h]. A ray starting inside misses.
// On a hit gives t in [0, tMax] and the local outward normal of the face entered.
inline bool rayBoxLocal(Vector3 o, Vector3 d, Vector3 h, float tMax, float& tHit, Vector3& normal) {
  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = tMax;
  int axis = -1;
  float side = 0;
  for (int i = 0; i < 3; ++i) {
    float oi = component(o, i), di = component(d, i), hi = component(h, i);
    if (di == 0.0f) {
      if (oi < -hi || oi > hi) return false;
      continue;
    }
    float inv = 1.0f / di;
    float t1 = (-hi - oi) * inv, t2 = (hi - oi) * inv;
    float s = -1.0f;  // entering through the -h face
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1.0f;
    }
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
      side = s;
    }
    if (t2 < tFar) tFar = t2;
    if (tNear > tFar) return false;
  }
  if (axis < 0 || tNear < 0.0f) return false;  // starts inside
  tHit = tNear;
  normal = Vector3{axis == 0 ? side : 0.0f, axis == 1 ? side : 0.0f, axis == 2 ? side : 0.0f};
  return true;
}

// Ray o + t*d (d unit) against a sphere. A ray starting inside misses.
inline bool raySphere(Vector3 o, Vector3 d, Vector3 c, float r, float tMax, float& tHit) {
  Vector3 m = o - c;
  float b = dot(m, d);
  float cc = dot(m, m) - r * r;
  if (cc < 0.0f) return false;
  if (b > 0.0f) return false;
  float disc = b * b - cc;
  if (disc < 0.0f) return false;
  float t = -b - std::sqrt(disc);
  if (t < 0.0f) t = 0.0f;
  if (t > tMax) return false;
  tHit = t;
  return true;
}

// Squared distance from a box-local point to the box [-h, h].
inline float pointBoxDist2(Vector3 p, Vector3 h) {
  float d2 = 0;
  for (int i = 0; i < 3; ++i) {
    float v = std::fabs(component(p, i)) - component(h, i);
    if (v > 0) d2 += v * v;
  }
  return d2;
}

inline Vector3 clampToBox(Vector3 p, Vector3 h) {
  return {std::fmax(-h.x, std::fmin(h.x, p.x)), std::fmax(-h.y, std::fmin(h.y, p.y)),
          std::fmax(-h.z, std::fmin(h.z, p.z))};
}

// Closest point of segment a-b to p, as the parameter t in [0, 1].
inline float closestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
  Vector3 ab = b - a;
  float len2 = dot(ab, ab);
  if (len2 <= 0.0f) return 0.0f;
  float t = dot(p - a, ab) / len2;
  return t < 0 ? 0 : (t > 1 ? 1 : t);
}

inline float pointSegmentDist2(Vector3 p, Vector3 a, Vector3 b) {
  float t = closestOnSegment(p, a, b);
  return (a + (b - a) * t - p).sqrLength();
}

// Ray against the capsule around segment a-b. A ray starting inside misses.
bool rayCapsule(Vector3 o, Vector3 d, Vector3 a, Vector3 b, float r, float tMax, float& tHit,
                Vector3& normal);

// Squared distance between the box-local segment a-b and the box [-h, h], exact: the
// distance is piecewise quadratic in the segment parameter between the points where the
// segment crosses a face plane. Gives the parameter of the closest segment point.
float segmentBoxDist2(Vector3 a, Vector3 b, Vector3 h, float& tOut);

// Squared distance between segments p1-q1 and p2-q2 with the closest points.
float segmentSegmentDist2(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2);

Vector3 closestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c);

// Squared distance between segment p-q and triangle a-b-c (0 when it pierces it) with the
// closest points.
float segmentTriangleDist2(Vector3 p, Vector3 q, Vector3 a, Vector3 b, Vector3 c, Vector3& onSeg,
                           Vector3& onTri);

// Separating-axis tests; touching (zero separation) does not count as overlap.
bool boxBoxOverlap(const Frame& fa, Vector3 ha, const Frame& fb, Vector3 hb);
// Triangle given in the box's local space against the box [-h, h].
bool triangleBoxOverlap(Vector3 v0, Vector3 v1, Vector3 v2, Vector3 h);

}  // namespace eng::physics
