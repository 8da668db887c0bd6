// TweenService: the world service that runs tweens (moves, turns, scales, shakes, float
// values, typed text, delayed calls, sequences). Add it once with
// world.addService(std::make_unique<TweenService>()); it advances every tween in the frame's
// afterUpdate step (see World.h), game-time tweens by the scaled delta, real-time ones by the
// unscaled delta.
//
// A tween captures its start value when it starts (after its delay), so tweens made in a row
// on one object chain naturally inside a sequence. It ends exactly on its target value.
// Callbacks and setters may start, kill or complete any tween, the running one included:
// ended tweens are only marked while the service updates and are freed after the pass, and
// tweens started from a callback first move on the next frame.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

namespace eng {

struct TweenServiceSettings {
  // Seed of the service's own random source (shake paths). Same seed, same shakes.
  std::uint64_t seed = 0x7ee2'5eedull;
};

class TweenService final : public WorldService {
 public:
  using TextSetter = std::function<void(const std::string&)>;

  explicit TweenService(TweenServiceSettings settings = {});
  ~TweenService() override;
  TweenService(const TweenService&) = delete;
  TweenService& operator=(const TweenService&) = delete;

  // Transform tweens; their target is the object. Positions in metres, angles in degrees.
  Tween moveLocal(GameObject& object, Vector3 to, float duration);
  Tween move(GameObject& object, Vector3 worldTo, float duration);
  // Turns the local rotation to `eulerDegrees` the shortest way (spherical interpolation).
  Tween rotateLocal(GameObject& object, Vector3 eulerDegrees, float duration);
  Tween scaleLocal(GameObject& object, Vector3 to, float duration);
  Tween scaleLocal(GameObject& object, float to, float duration) { return scaleLocal(object, Vector3{to, to, to}, duration); }
  // Shakes the local scale around its value at the start and returns to it. `strength` is
  // the largest offset per axis (an axis at 0 stays still); `vibrato` the shakes per second;
  // `randomness` (degrees, 0..180) how far each shake's direction strays from the reverse of
  // the last; with `fadeOut` the shakes shrink towards the end. The shakes are evenly timed
  // and the ease shapes each one. Directions come from the service's seeded source.
  Tween shakeScale(GameObject& object, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true);
  Tween shakeScale(GameObject& object, float duration, float strength, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true) {
    return shakeScale(object, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
  }
  // A float from getter() (read at the start) to `to`, written through `setter` each frame.
  // No target by default: give it the object the setter writes to with setTarget.
  Tween floatTo(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
  // Types `richText` out over `duration` through `setter`, which is called with the visible
  // prefix (see TypedText) at the start and whenever it changes; `target` is the widget.
  Tween typeText(Ref<Object> target, std::string richText, TextSetter setter, float duration);
  // Calls `fn` after `seconds` (game time unless set to real time). The call is its onComplete.
  Tween delayedCall(float seconds, std::function<void()> fn);
  // An empty timeline to fill (see Sequence.h).
  Sequence sequence();

  // Control. Stale handles are ignored (and read as not active).
  // Stops the tween where it is, without onComplete; with `complete`, as complete().
  bool kill(TweenHandle tween, bool complete = false);
  // Jumps to the end value and runs onComplete (onStart first if it had not started).
  bool complete(TweenHandle tween);
  bool isActive(TweenHandle tween) const;
  // Kills every tween whose target is `target`; returns how many. With `complete`, each one
  // is completed instead, in the order they were made.
  int killTweensOf(Ref<Object> target, bool complete = false);
  int killAll(bool complete = false);
  // Tweens that are active (sequences and the tweens they hold each count).
  int activeCount() const;

  // Advances every tween: game-time ones by `gameDeltaTime`, real-time ones by
  // `realDeltaTime` (seconds). afterUpdate calls it with the frame's deltas.
  void advance(float gameDeltaTime, float realDeltaTime);
  void afterUpdate(World& world) override;

 private:
  friend class TweenControlBase;
  friend class Sequence;
  struct Impl;

  TweenOptions* options(TweenHandle tween);
  // Sequence building: where a tween or callback goes on the timeline.
  enum class Placement { Append, Join, At };
  bool place(TweenHandle sequence, Placement where, float at, TweenHandle tween, std::function<void()> callback);
  bool extend(TweenHandle sequence, float seconds);
  float sequenceLength(TweenHandle sequence) const;

  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
