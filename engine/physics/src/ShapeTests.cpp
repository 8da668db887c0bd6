/*
 * Computes ray hit times, closest points and overlaps in closed form. The distance functions build
 * on each other: the segment-triangle one looks for a piercing point first, then takes the best of
 * point-triangle and segment-segment distances. Distances stay squared, so callers compare them
 * with a squared radius and take a root only when they need a length. The two overlap tests
 * instead search for an axis on which the projections of the shapes do not meet. No state is kept
 * between calls.
 */
#include "ShapeTests.h"

#include <algorithm>
#include <utility>

namespace eng::physics {

bool rayCapsule(Vector3 o, Vector3 d, Vector3 a, Vector3 b, float r, float tMax, float& tHit,
                Vector3& normal) {
  if (pointSegmentDist2(o, a, b) < r * r) return false;
  Vector3 ab = b - a;
  float len2 = dot(ab, ab);
  float best = std::numeric_limits<float>::infinity();
  Vector3 bestNormal;

  // Side of the cylinder: solve |(o + t d - a) x ab|^2 = r^2 |ab|^2.
  if (len2 > 0.0f) {
    Vector3 ao = o - a;
    float abd = dot(ab, d), abao = dot(ab, ao);
    // d has to be unit length for qa to hold, and qb is half the usual linear term. For a = (0, 0,
    // 0), b = (0, 2, 0), r = 0.5 and a ray from (3, 1, 0) along -x: qa = 4, qb = -12, qc = 35,
    // disc = 4 and t = 2.5, with y = 2 inside 0..4.
    float qa = len2 - abd * abd;
    float qb = len2 * dot(ao, d) - abao * abd;
    float qc = len2 * dot(ao, ao) - abao * abao - r * r * len2;
    float disc = qb * qb - qa * qc;
    // qa near 0 means a ray parallel to the axis, which can enter only through a cap.
    if (qa > 1e-12f && disc >= 0.0f) {
      float t = (-qb - std::sqrt(disc)) / qa;
      float y = abao + t * abd;  // position along the axis, scaled by len2
      if (t >= 0.0f && y >= 0.0f && y <= len2) {
        best = t;
        Vector3 p = o + d * t;
        bestNormal = (p - (a + ab * (y / len2))).normalized();
      }
    }
  }
  // End caps.
  for (Vector3 c : {a, b}) {
    float t;
    // Whole spheres are tested. Their inner halves lie within the capsule, so a ray from outside
    // has already met the real surface by the time it reaches one.
    if (raySphere(o, d, c, r, best, t) && t < best) {
      best = t;
      bestNormal = (o + d * t - c).normalized();
    }
  }
  if (!(best <= tMax)) return false;
  tHit = best;
  normal = bestNormal;
  return true;
}

float segmentBoxDist2(Vector3 a, Vector3 b, Vector3 h, float& tOut) {
  Vector3 d = b - a;
  auto distAt = [&](float t) { return pointBoxDist2(a + d * t, h); };

  // Parameters where the segment crosses a face plane split [0, 1] into pieces on which
  // each axis is either inside its slab or outside it on a fixed side.
  float cuts[8];
  int n = 0;
  cuts[n++] = 0.0f;
  cuts[n++] = 1.0f;
  for (int i = 0; i < 3; ++i) {
    float ai = component(a, i), di = component(d, i), hi = component(h, i);
    if (di == 0.0f) continue;
    for (float plane : {-hi, hi}) {
      float t = (plane - ai) / di;
      if (t > 0.0f && t < 1.0f) cuts[n++] = t;
    }
  }
  for (int k = 1; k < n; ++k)  // insertion sort: at most eight values
    for (int m = k; m > 0 && cuts[m] < cuts[m - 1]; --m) std::swap(cuts[m], cuts[m - 1]);

  float bestT = 0.0f, best = distAt(0.0f);
  for (int k = 0; k + 1 < n; ++k) {
    float t0 = cuts[k], t1 = cuts[k + 1];
    if (t1 <= t0) continue;
    float tm = 0.5f * (t0 + t1);
    // On this piece f(t) = sum over outside axes of (a_i + t d_i - plane_i)^2 = A t^2 + B t + C.
    float qa = 0, qb = 0;
    for (int i = 0; i < 3; ++i) {
      float ai = component(a, i), di = component(d, i), hi = component(h, i);
      float x = ai + di * tm;
      float plane = x > hi ? hi : (x < -hi ? -hi : x);
      if (plane == x) continue;
      float e = ai - plane;
      qa += di * di;
      qb += 2.0f * di * e;
    }
    // Lowest point of the parabola, kept inside the piece; with qa = 0 the distance is constant
    // and t0 serves. For (3, 0, 0) to (0, 3, 0) and h = (1, 1, 1), the piece 1/3..2/3 has qa = 18
    // and qb = -18, so t = 0.5 and the squared distance is 0.5.
    float t = qa > 0.0f ? std::clamp(-qb / (2.0f * qa), t0, t1) : t0;
    for (float c : {t, t1}) {
      float v = distAt(c);
      if (v < best) {
        best = v;
        bestT = c;
      }
    }
  }
  tOut = bestT;
  return best;
}

float segmentSegmentDist2(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
  constexpr float kEps = 1e-12f;
  Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
  float s, t;
  if (a <= kEps && e <= kEps) {
    s = t = 0.0f;
  } else if (a <= kEps) {
    s = 0.0f;
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = dot(d1, r);
    if (e <= kEps) {
      t = 0.0f;
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = dot(d1, d2);
      float denom = a * e - b * b;
      // s is found for the infinite lines and t follows from it. When t is clamped to an end, s is
      // solved again for that end, or the pair would no longer be the closest. Parallel segments
      // have no single answer and start from s = 0.
      s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
  return (c1 - c2).sqrLength();
}

Vector3 closestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
  Vector3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = dot(ab, ap), d2 = dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  Vector3 bp = p - b;
  float d3 = dot(ab, bp), d4 = dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  // vc, vb and va are unnormalised weights of c, b and a; one that is not positive points to the
  // edge opposite its corner. For (0.25, 0.25, 2) over (0, 0, 0), (1, 0, 0), (0, 1, 0) they are
  // 0.25, 0.25 and 0.5, giving (0.25, 0.25, 0).
  float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  Vector3 cp = p - c;
  float d5 = dot(ab, cp), d6 = dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  float denom = va + vb + vc;
  if (denom <= 0.0f) return a;  // degenerate triangle
  float inv = 1.0f / denom;
  return a + ab * (vb * inv) + ac * (vc * inv);
}

namespace {

// Where segment p-q pierces triangle a-b-c, if it does.
bool segmentPiercesTriangle(Vector3 p, Vector3 q, Vector3 a, Vector3 b, Vector3 c, Vector3& at) {
  Vector3 n = cross(b - a, c - a);
  float dp = dot(p - a, n), dq = dot(q - a, n);
  // Equal signed distances mean a segment parallel to the plane or in it, which is left to the
  // distance tests; this also keeps dp - dq from being 0. n can stay unnormalised since its length
  // cancels in t.
  if ((dp > 0 && dq > 0) || (dp < 0 && dq < 0) || dp == dq) return false;
  float t = dp / (dp - dq);
  Vector3 x = p + (q - p) * t;
  // Inside test with edge normals on the triangle's own plane.
  if (dot(cross(b - a, x - a), n) < 0) return false;
  if (dot(cross(c - b, x - b), n) < 0) return false;
  if (dot(cross(a - c, x - c), n) < 0) return false;
  at = x;
  return true;
}

}  // namespace

float segmentTriangleDist2(Vector3 p, Vector3 q, Vector3 a, Vector3 b, Vector3 c, Vector3& onSeg,
                           Vector3& onTri) {
  Vector3 x;
  if (segmentPiercesTriangle(p, q, a, b, c, x)) {
    onSeg = onTri = x;
    return 0.0f;
  }
  // Otherwise the closest pair has a segment end point or lies on a triangle edge.
  float best = std::numeric_limits<float>::infinity();
  for (Vector3 e : {p, q}) {
    Vector3 t = closestPointOnTriangle(e, a, b, c);
    float d2 = (t - e).sqrLength();
    if (d2 < best) {
      best = d2;
      onSeg = e;
      onTri = t;
    }
  }
  const Vector3 edges[3][2] = {{a, b}, {b, c}, {c, a}};
  for (const auto& edge : edges) {
    Vector3 s, t;
    float d2 = segmentSegmentDist2(p, q, edge[0], edge[1], s, t);
    if (d2 < best) {
      best = d2;
      onSeg = s;
      onTri = t;
    }
  }
  return best;
}

namespace {

constexpr float kDegenerateAxis2 = 1e-10f;

// Half the width of the box's projection on axis, times the length of axis. The axis need not be
// unit, as the centre distance compared with it is scaled alike.
float boxRadius(const Frame& f, Vector3 h, Vector3 axis) {
  return h.x * std::fabs(dot(f.axis[0], axis)) + h.y * std::fabs(dot(f.axis[1], axis)) +
         h.z * std::fabs(dot(f.axis[2], axis));
}

}  // namespace

bool boxBoxOverlap(const Frame& fa, Vector3 ha, const Frame& fb, Vector3 hb) {
  Vector3 t = fb.origin - fa.origin;
  auto separated = [&](Vector3 axis) {
    // Nearly parallel edges give a cross product near zero, where both sides of the comparison
    // vanish and 0 >= 0 would report a gap that is not there.
    if (axis.sqrLength() < kDegenerateAxis2) return false;
    return std::fabs(dot(t, axis)) >= boxRadius(fa, ha, axis) + boxRadius(fb, hb, axis);
  };
  for (int i = 0; i < 3; ++i)
    if (separated(fa.axis[i]) || separated(fb.axis[i])) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (separated(cross(fa.axis[i], fb.axis[j]))) return false;
  return true;
}

bool triangleBoxOverlap(Vector3 v0, Vector3 v1, Vector3 v2, Vector3 h) {
  auto separated = [&](Vector3 axis) {
    if (axis.sqrLength() < kDegenerateAxis2) return false;
    float p0 = dot(v0, axis), p1 = dot(v1, axis), p2 = dot(v2, axis);
    float r = h.x * std::fabs(axis.x) + h.y * std::fabs(axis.y) + h.z * std::fabs(axis.z);
    return std::min({p0, p1, p2}) >= r || std::max({p0, p1, p2}) <= -r;
  };
  const Vector3 boxAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const Vector3 edges[3] = {v1 - v0, v2 - v1, v0 - v2};
  for (Vector3 e : boxAxes)
    if (separated(e)) return false;
  // This is the normal of the triangle's plane; with three box axes and nine edge pairs it makes
  // thirteen candidate axes.
  if (separated(cross(edges[0], edges[1]))) return false;
  for (Vector3 e : boxAxes)
    for (Vector3 f : edges)
      if (separated(cross(e, f))) return false;
  return true;
}

}  // namespace eng::physics
