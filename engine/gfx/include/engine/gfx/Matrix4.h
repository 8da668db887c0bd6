// Matrix4: a 4x4 float matrix, column-major as OpenGL takes it, for the renderer's model,
// view and projection transforms. Points are columns: p' = M * p.
// The world is left-handed (Y up, +Z forward, +X right); the projection keeps that: a camera
// looks down its +Z, and clip space has +X right and +Y up.
#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng::gfx {

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
};

struct Matrix4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[column * 4 + row]

  static Matrix4 identity() { return {}; }
  // Translation * rotation * scale.
  static Matrix4 trs(Vector3 position, Quaternion rotation, Vector3 scale);
  // Left-handed perspective: verticalFovDegrees, width / height, clip planes in metres.
  // Maps z = near to -1 and z = far to +1 in normalised device coordinates.
  static Matrix4 perspective(float verticalFovDegrees, float aspect, float nearClip, float farClip);
  // Maps [left, right] x [bottom, top] to [-1, 1]; z passes through.
  static Matrix4 ortho(float left, float right, float bottom, float top);

  float& at(int row, int column) { return m[column * 4 + row]; }
  float at(int row, int column) const { return m[column * 4 + row]; }

  Matrix4 operator*(const Matrix4& o) const;
  Vector4 operator*(Vector4 v) const;
  Vector3 transformPoint(Vector3 p) const;
  Vector3 transformVector(Vector3 v) const;
  // Inverse of a matrix whose last row is (0, 0, 0, 1), e.g. any trs().
  Matrix4 affineInverse() const;
  Vector3 translation() const { return {m[12], m[13], m[14]}; }
  // Length of each basis column: the scale along the local axes.
  Vector3 axisScale() const;
};

}  // namespace eng::gfx
