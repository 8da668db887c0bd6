/*
 * Builds and combines 4x4 transforms stored column by column, with the translation in m[12] to
 * m[14]. Vectors are columns on the right, so in a * b the matrix b acts first. The point, vector
 * and inverse functions ignore the bottom row and suit affine matrices; a projection needs the
 * Vector4 product and a divide by w.
 */
#include "engine/gfx/Matrix4.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace eng::gfx {

// Scales, then rotates, then moves. q must have unit length. For 90 degrees about z, zz = wz =
// 0.5, so the first column is (0, s.x, 0): x turns into y.
Matrix4 Matrix4::trs(Vector3 p, Quaternion q, Vector3 s) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  const float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y,
              wz = w * z;
  Matrix4 r;
  r.m[0] = (1 - 2 * (yy + zz)) * s.x;
  r.m[1] = (2 * (xy + wz)) * s.x;
  r.m[2] = (2 * (xz - wy)) * s.x;
  r.m[3] = 0;
  r.m[4] = (2 * (xy - wz)) * s.y;
  r.m[5] = (1 - 2 * (xx + zz)) * s.y;
  r.m[6] = (2 * (yz + wx)) * s.y;
  r.m[7] = 0;
  r.m[8] = (2 * (xz + wy)) * s.z;
  r.m[9] = (2 * (yz - wx)) * s.z;
  r.m[10] = (1 - 2 * (xx + yy)) * s.z;
  r.m[11] = 0;
  r.m[12] = p.x;
  r.m[13] = p.y;
  r.m[14] = p.z;
  r.m[15] = 1;
  return r;
}

// fov is the vertical angle in degrees. The view looks along +z, since w becomes z, and depth runs
// from -1 to 1: with n = 1 and f = 3, z = 1 gives (2 - 3) / 1 = -1 and z = 3 gives (6 - 3) / 3 =
// 1.
Matrix4 Matrix4::perspective(float fov, float aspect, float n, float f) {
  const float t = 1.0f / std::tan(fov * mathf::kDeg2Rad * 0.5f);
  Matrix4 r;
  for (float& v : r.m) v = 0;
  r.at(0, 0) = t / aspect;
  r.at(1, 1) = t;
  r.at(2, 2) = (f + n) / (f - n);
  r.at(2, 3) = -2 * f * n / (f - n);
  r.at(3, 2) = 1;
  return r;
}

// Maps l..rt and b..t to -1..1. Entries not set here keep their default-constructed values,
// whereas perspective() clears all sixteen first.
Matrix4 Matrix4::ortho(float l, float rt, float b, float t) {
  Matrix4 r;
  r.at(0, 0) = 2 / (rt - l);
  r.at(1, 1) = 2 / (t - b);
  r.at(0, 3) = -(rt + l) / (rt - l);
  r.at(1, 3) = -(t + b) / (t - b);
  return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
  Matrix4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
      r.at(row, c) = s;
    }
  return r;
}

Vector4 Matrix4::operator*(Vector4 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vector3 Matrix4::transformPoint(Vector3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4::transformVector(Vector3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4 Matrix4::affineInverse() const {
  // Inverse of the upper 3x3 by cofactors, then the translation.
  const float a = at(0, 0), b = at(0, 1), c = at(0, 2);
  const float d = at(1, 0), e = at(1, 1), f = at(1, 2);
  const float g = at(2, 0), h = at(2, 1), i = at(2, 2);
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  Matrix4 r;
  // A collapsed axis has no inverse, so the result is all zeros. The determinant is a volume: a
  // uniform scale of 1e-7 gives 1e-21 and counts as collapsed.
  if (std::fabs(det) < 1e-20f) {
    for (float& v : r.m) v = 0;
    return r;
  }
  const float inv = 1 / det;
  r.at(0, 0) = A * inv;
  r.at(0, 1) = -(b * i - c * h) * inv;
  r.at(0, 2) = (b * f - c * e) * inv;
  r.at(1, 0) = B * inv;
  r.at(1, 1) = (a * i - c * g) * inv;
  r.at(1, 2) = -(a * f - c * d) * inv;
  r.at(2, 0) = C * inv;
  r.at(2, 1) = -(a * h - b * g) * inv;
  r.at(2, 2) = (a * e - b * d) * inv;
  const Vector3 t = translation();
  // Undoes the move after the rotation and scale, so it needs the finished 3x3 part: -(inverse *
  // t).
  for (int row = 0; row < 3; ++row)
    r.at(row, 3) = -(r.at(row, 0) * t.x + r.at(row, 1) * t.y + r.at(row, 2) * t.z);
  return r;
}

// Column lengths carry no sign, so mirroring is lost.
Vector3 Matrix4::axisScale() const {
  auto len = [&](int c) { return std::sqrt(m[c * 4] * m[c * 4] + m[c * 4 + 1] * m[c * 4 + 1] + m[c * 4 + 2] * m[c * 4 + 2]); };
  return {len(0), len(1), len(2)};
}

}  // namespace eng::gfx
