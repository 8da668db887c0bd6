/*
 * Builds, blends and measures rotations. Euler angles become a product of three angleAxis turns,
 * and eulerAngles() reads them back from rotation matrix terms. rotateTowards() measures the gap
 * with angle() and hands slerp() the matching fraction, while approxEqual() tests that same angle.
 * A near-zero quaternion normalizes to the identity, which avoids dividing by zero.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace eng {

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n.sqrLength() == 0) return {};
  float half = degrees * mathf::kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(Vector3 d) {
  // Z first, then X, then Y: q = qy * qx * qz.
  return angleAxis(d.y, Vector3::up()) * angleAxis(d.x, Vector3::right()) * angleAxis(d.z, Vector3::forward());
}

Quaternion Quaternion::normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-9f) return {};
  return {x / l, y / l, z / l, w / l};
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of euler(): rotation matrix R = Ry * Rx * Rz.
  Quaternion q = normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  // Rounding can push the sine just past 1, where asin would return NaN.
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sinX) > 0.99999f) {
    // Gimbal lock: put all of the yaw/roll into Y.
    ex = std::copysign(90.0f, sinX);
    // At 90 degrees of pitch both terms of the usual yaw formula vanish, so yaw comes from the
    // matrix's first column with roll taken as zero: euler(90, 30, 10) reads back as (90, 20, 0).
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * mathf::kRad2Deg;
    ez = 0;
  } else {
    ex = std::asin(sinX) * mathf::kRad2Deg;
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * mathf::kRad2Deg;
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * mathf::kRad2Deg;
  }
  return {mathf::repeatDegrees(ex), mathf::repeatDegrees(ey), mathf::repeatDegrees(ez)};
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrLength() == 0) return {};
  Vector3 r = cross(up, f);
  // A zero up also lands here, since its cross product is zero.
  if (r.sqrLength() < 1e-12f) {
    // Forward is parallel to up: pick any perpendicular right.
    r = std::fabs(f.x) < 0.9f ? cross(Vector3::right(), f) : cross(Vector3::forward(), f);
    r = cross(r, f);
  }
  r = r.normalized();
  Vector3 u = cross(f, r);
  // Columns of the rotation matrix are r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by four times the component it solves first, chosen to be well away from
  // zero. For a half turn about Y the trace is -1 and w is 0, so the m11 branch runs with s = 4
  // and gives y = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
  t = mathf::clamp01(t);
  float d = dot(a, b);
  // q and -q are the same rotation; flipping one keeps the blend on the shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Nearly equal inputs make sin(theta) too small to divide by, so they blend linearly and are
  // renormalized.
  if (d > 0.9995f) {
    Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

float Quaternion::angle(Quaternion a, Quaternion b) {
  // atan2 of the relative rotation stays precise near zero, where acos(dot) does not.
  Quaternion d = a.normalized().inverse() * b.normalized();
  float v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // The absolute value treats q and -q alike, which keeps the result within 0 to 180.
  return 2.0f * std::atan2(v, std::fabs(d.w)) * mathf::kRad2Deg;
}

Quaternion Quaternion::rotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float a = angle(from, to);
  // Returning here lands exactly on the target and keeps the division below away from zero.
  // Otherwise a 90 degree gap with a limit of 30 gives slerp a fraction of 1/3.
  if (a <= maxDegrees || a < 1e-4f) return to;
  return slerp(from, to, maxDegrees / a);
}

bool approxEqual(Quaternion a, Quaternion b, float degrees) { return Quaternion::angle(a, b) <= degrees; }

}  // namespace eng
