/*
 * Starts, advances and ends a tween by visiting the track variant and writing to a transform, a
 * float setter or a text setter. beginTrack stores the starting state inside the track, applyTrack
 * blends from that state by eased progress, and finishTrack writes the end value without blending,
 * so a track has to begin before it is applied. Transform kinds look their object up again at each
 * write and skip the write once it is gone. Call and sequence tracks have no effect in these three
 * steps.
 */
#include "TweenTracks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace eng::tween {
namespace {

// Merges several lambdas into one visitor. A lambda naming a track type beats the generic auto&
// one in overload resolution, so a new track kind without its own lambda compiles and silently
// lands in the generic case.
template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// The object, or nullptr once it is destroyed or being destroyed.
GameObject* live(const Ref<GameObject>& ref) {
  GameObject* o = ref.get();
  return o && !o->isPendingDestroy() ? o : nullptr;
}

void setPosition(MoveTrack& m, Vector3 p) {
  if (GameObject* o = live(m.object)) {
    if (m.worldSpace) o->transform().setPosition(p);
    else o->transform().setLocalPosition(p);
  }
}

// Calls the setter only when the visible bytes change. Halfway through a two-unit character the
// cut stays put, so nothing is sent. The initial shownCut matches no real cut, so the first call
// writes even an empty string.
void showText(TextTrack& t, int units) {
  const std::size_t cut = t.text.cut(units);
  if (cut == t.shownCut) return;
  t.shownCut = cut;
  t.shown.assign(t.text.text(), 0, cut);
  if (t.setter) t.setter(t.shown);
}

// Eases within one segment, not over the whole path. With 4 points and t = 0.5, pos is 1.5, so the
// result lies between points[1] and points[2] at eased 0.5.
Vector3 evaluatePath(const std::vector<Vector3>& points, float t, Ease ease) {
  if (points.size() < 2) return {};
  const float segments = static_cast<float>(points.size() - 1);
  const float pos = std::clamp(t, 0.0f, 1.0f) * segments;
  // At t = 1 pos equals the segment count; the cap keeps i + 1 in range and makes the local
  // progress 1. The size check above keeps the unsigned subtraction from wrapping.
  const auto i = std::min(static_cast<std::size_t>(pos), points.size() - 2);
  return lerp(points[i], points[i + 1], evaluateEase(ease, pos - static_cast<float>(i)));
}

// Keeps only the axes the shake may use, as a unit vector (zero when none is left).
Vector3 maskTo(Vector3 dir, Vector3 strength) {
  return Vector3{strength.x != 0 ? dir.x : 0, strength.y != 0 ? dir.y : 0, strength.z != 0 ? dir.z : 0}.normalized();
}

// Expects a unit vector. The helper axis switches when v is close to vertical, because a cross
// product of nearly parallel vectors shrinks towards zero.
Vector3 anyPerpendicular(Vector3 v) {
  Vector3 p = cross(v, std::fabs(v.y) < 0.9f ? Vector3::up() : Vector3::right());
  return p.normalized();
}

}  // namespace

Quaternion slerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = dot(a, b);
  if (d < 0) {  // the other hemisphere: the same rotation the shorter way round
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  float wa, wb;
  if (d > 0.9995f) {  // nearly equal: linear is exact enough and avoids dividing by ~0
    wa = 1 - t;
    wb = t;
  } else {
    const float theta = std::acos(std::min(d, 1.0f));
    const float s = std::sin(theta);
    // For t above 1 wa turns negative, which carries the rotation past b.
    wa = std::sin((1 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

std::vector<Vector3> shakePath(RandomSource& random, float duration, Vector3 strength, int vibrato, float randomness,
                               bool fadeOut) {
  // A vibrato of 10 over 0.25 s gives 2.5, rounded to 3 shakes, so the path has 5 points and 4
  // segments.
  const int shakes = std::max(1, static_cast<int>(std::lround(static_cast<double>(vibrato) * duration)));
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  std::vector<Vector3> points;
  points.reserve(static_cast<std::size_t>(shakes) + 2);
  points.push_back({});

  // First direction: uniform on the sphere, then each one near the reverse of the last.
  const float z = random.range(-1.0f, 1.0f);
  const float phi = random.range(0.0f, 2.0f * mathf::kPi);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  Vector3 dir = maskTo({r * std::cos(phi), r * std::sin(phi), z}, strength);
  // The random direction can lie wholly on masked axes; the diagonal of the allowed ones replaces
  // it.
  if (dir == Vector3{}) dir = maskTo({1, 1, 1}, strength);
  for (int i = 0; i < shakes; ++i) {
    if (i > 0) {
      const Vector3 back = -dir;
      const Vector3 u = anyPerpendicular(back);
      const Vector3 v = cross(back, u);
      const float around = random.range(0.0f, 2.0f * mathf::kPi);
      // u and v span the plane across back, so this axis tilts the reversed direction to a random
      // side by at most randomness degrees. Zero gives an exact reversal.
      const Vector3 axis = u * std::cos(around) + v * std::sin(around);
      const float angle = random.range(0.0f, randomness);
      Vector3 next = maskTo(Quaternion::angleAxis(angle, axis) * back, strength);
      dir = next == Vector3{} ? back : next;
    }
    // With 4 shakes the factors are 1, 0.75, 0.5 and 0.25.
    const float magnitude = fadeOut ? static_cast<float>(shakes - i) / static_cast<float>(shakes) : 1.0f;
    points.push_back(scale(dir, strength) * magnitude);
  }
  points.push_back({});
  return points;
}

// The pointer refers into the track itself, so it must not outlive it. Liveness of the object is
// not checked.
const Ref<GameObject>* trackObject(const Track& track) {
  return std::visit(Overloaded{
                        [](const MoveTrack& m) { return &m.object; },
                        [](const RotateTrack& m) { return &m.object; },
                        [](const ScaleTrack& m) { return &m.object; },
                        [](const ShakeScaleTrack& m) { return &m.object; },
                        [](const auto&) -> const Ref<GameObject>* { return nullptr; },
                    },
                    track);
}

void beginTrack(Track& track, RandomSource& random, float duration) {
  std::visit(Overloaded{
                 [](MoveTrack& m) {
                   // Reads the same space that setPosition writes, otherwise the first step would
                   // jump.
                   if (GameObject* o = live(m.object))
                     m.from = m.worldSpace ? o->transform().position() : o->transform().localPosition();
                 },
                 [](RotateTrack& m) {
                   if (GameObject* o = live(m.object)) m.from = o->transform().localRotation();
                 },
                 [](ScaleTrack& m) {
                   if (GameObject* o = live(m.object)) m.from = o->transform().localScale();
                 },
                 [&](ShakeScaleTrack& m) {
                   if (GameObject* o = live(m.object)) m.origin = o->transform().localScale();
                   // Built even when the object is gone, so the number of random draws does not
                   // depend on it.
                   m.points = shakePath(random, duration, m.strength, m.vibrato, m.randomness, m.fadeOut);
                 },
                 [](FloatTrack& m) {
                   if (m.getter) m.from = m.getter();
                 },
                 [](TextTrack& m) { showText(m, 0); },
                 [](auto&) {},
             },
             track);
}

void applyTrack(Track& track, float t, Ease ease) {
  const float e = evaluateEase(ease, t);
  std::visit(Overloaded{
                 [&](MoveTrack& m) { setPosition(m, m.from + (m.to - m.from) * e); },
                 [&](RotateTrack& m) {
                   if (GameObject* o = live(m.object)) o->transform().setLocalRotation(slerpUnclamped(m.from, m.to, e));
                 },
                 [&](ScaleTrack& m) {
                   if (GameObject* o = live(m.object)) o->transform().setLocalScale(m.from + (m.to - m.from) * e);
                 },
                 [&](ShakeScaleTrack& m) {
                   if (GameObject* o = live(m.object)) o->transform().setLocalScale(m.origin + evaluatePath(m.points, t, ease));
                 },
                 [&](FloatTrack& m) {
                   if (m.setter) m.setter(m.from + (m.to - m.from) * e);
                 },
                 [&](TextTrack& m) {
                   const int length = m.text.length();
                   // Text cannot overshoot, hence the clamp. Rounding down holds a unit back until
                   // it is fully reached: length 10 at e = 0.37 shows 3.
                   const auto units = static_cast<int>(std::floor(std::clamp(e, 0.0f, 1.0f) * static_cast<float>(length)));
                   showText(m, std::min(units, length));
                 },
                 [](auto&) {},
             },
             track);
}

void finishTrack(Track& track) {
  std::visit(Overloaded{
                 [](MoveTrack& m) { setPosition(m, m.to); },
                 [](RotateTrack& m) {
                   if (GameObject* o = live(m.object)) o->transform().setLocalRotation(m.to);
                 },
                 [](ScaleTrack& m) {
                   if (GameObject* o = live(m.object)) o->transform().setLocalScale(m.to);
                 },
                 [](ShakeScaleTrack& m) {
                   // A shake ends where it began, so this relies on the origin captured by
                   // beginTrack.
                   if (GameObject* o = live(m.object)) o->transform().setLocalScale(m.origin);
                 },
                 [](FloatTrack& m) {
                   if (m.setter) m.setter(m.to);
                 },
                 [](TextTrack& m) { showText(m, m.text.length()); },
                 [](auto&) {},
             },
             track);
}

}  // namespace eng::tween
