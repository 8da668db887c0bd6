// Scalar helpers shared by gameplay and the engine.
#pragma once
#include <algorithm>
#include <cmath>

namespace eng::mathf {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

constexpr float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
constexpr float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float moveTowards(float cur, float target, float maxDelta) {
  return std::fabs(target - cur) <= maxDelta ? target : cur + std::copysign(maxDelta, target - cur);
}
// Wraps an angle in degrees into [0, 360).
inline float repeatDegrees(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  return r >= 360.0f ? 0.0f : r;
}
// Shortest signed difference b - a in degrees, in (-180, 180].
inline float deltaAngle(float a, float b) {
  float d = repeatDegrees(b - a);
  return d > 180.0f ? d - 360.0f : d;
}

}  // namespace eng::mathf
