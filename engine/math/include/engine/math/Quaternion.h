// Quaternion: unit rotations. Euler angles are in degrees and apply Z, then X, then Y
// (roll, pitch, yaw), which is how the scene data and the gameplay code write them.
#pragma once
#include "engine/math/Vector3.h"

namespace eng {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion identity() { return {}; }

  // Rotation of `degrees` about `axis` (need not be unit length).
  static Quaternion angleAxis(float degrees, Vector3 axis);
  // Euler angles in degrees, applied Z, X, Y.
  static Quaternion euler(Vector3 degrees);
  static Quaternion euler(float x, float y, float z) { return euler({x, y, z}); }
  // Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
  // A zero forward gives the identity.
  static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
  // Spherical interpolation along the shortest arc, t clamped to [0, 1].
  static Quaternion slerp(Quaternion a, Quaternion b, float t);
  // Rotates `from` towards `to` by at most `maxDegrees`.
  static Quaternion rotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  // Angle in degrees between two rotations.
  static float angle(Quaternion a, Quaternion b);

  // Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;
  Quaternion inverse() const { return {-x, -y, -z, w}; }
  Quaternion normalized() const;

  Quaternion operator*(Quaternion q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  Vector3 operator*(Vector3 v) const {
    // v' = v + 2w(u x v) + 2u x (u x v)
    Vector3 u{x, y, z};
    Vector3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
  }
  constexpr bool operator==(const Quaternion&) const = default;
};

constexpr float dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// True when both describe the same rotation within `degrees`.
bool approxEqual(Quaternion a, Quaternion b, float degrees = 0.01f);

}  // namespace eng
