// What each kind of tween drives, and how it starts, moves and ends. Internal to the tween
// service: TweenService.cpp owns the records and the clock, the tracks only write values.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TypedText.h"

namespace eng::tween {

struct MoveTrack {
  Ref<GameObject> object;
  Vector3 to;
  bool worldSpace = false;
  Vector3 from;  // captured at the start
};

struct RotateTrack {
  Ref<GameObject> object;
  Quaternion to;
  Quaternion from;
};

struct ScaleTrack {
  Ref<GameObject> object;
  Vector3 to;
  Vector3 from;
};

struct ShakeScaleTrack {
  Ref<GameObject> object;
  Vector3 strength;
  int vibrato = 10;
  float randomness = 90;  // degrees
  bool fadeOut = true;
  Vector3 origin;               // the scale at the start, where the shake returns to
  std::vector<Vector3> points;  // offsets from origin at equal steps, zero at both ends
};

struct FloatTrack {
  std::function<float()> getter;
  std::function<void(float)> setter;
  float to = 0;
  float from = 0;
};

struct TextTrack {
  TypedText text;
  std::function<void(const std::string&)> setter;
  std::size_t shownCut = static_cast<std::size_t>(-1);  // bytes last written; none yet
  std::string shown;
};

struct CallTrack {};

// A timeline entry: a tween (child) or a callback, at `at` seconds.
struct SequenceEntry {
  double at = 0;
  TweenHandle child;
  std::function<void()> callback;
  bool fired = false;
};

struct SequenceTrack {
  std::vector<SequenceEntry> entries;
  double length = 0;    // end of the timeline so far (appends go here)
  double lastAt = 0;    // where the last entry went (joins go here)
  double playhead = 0;  // timeline seconds reached so far
};

using Track = std::variant<CallTrack, MoveTrack, RotateTrack, ScaleTrack, ShakeScaleTrack, FloatTrack, TextTrack,
                           SequenceTrack>;

// The object a transform track writes to, or nullptr for the other kinds.
const Ref<GameObject>* trackObject(const Track& track);
// Captures the start value (and builds a shake's path from `random`). May call a setter.
void beginTrack(Track& track, RandomSource& random, float duration);
// Writes the value at linear progress `t` in [0, 1) through `ease`. A shake eases each of
// its steps, so its steps stay evenly timed (vibrato holds); the rest ease the whole run.
void applyTrack(Track& track, float t, Ease ease);
// Writes the exact end value.
void finishTrack(Track& track);

// Offsets for a shake: zero, then round(vibrato * duration) (at least one) shakes, then zero.
std::vector<Vector3> shakePath(RandomSource& random, float duration, Vector3 strength, int vibrato, float randomness,
                               bool fadeOut);
// Spherical interpolation along the shorter arc without clamping t, so eases may overshoot.
Quaternion slerpUnclamped(Quaternion a, Quaternion b, float t);

}  // namespace eng::tween
