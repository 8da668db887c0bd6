// TweenOptions: the settings every tween shares. Filled by the fluent Tween / Sequence
// calls right after a tween is made; read by the TweenService when the tween runs.
#pragma once
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace eng {

struct TweenOptions {
  // Seconds from start to end, after the delay. For a sequence, the span of its contents.
  float duration = 0;
  // Seconds before the tween starts (captures its start value, runs onStart).
  float delay = 0;
  Ease ease = Ease::OutQuad;
  // Runs on unscaled real seconds instead of game seconds (which stand still at time scale 0).
  // Ignored for a tween inside a sequence: the sequence's clock drives it.
  bool realTime = false;
  // The object killTweensOf matches; when it is destroyed the tween is dropped silently.
  // Transform tweens default to their GameObject. Empty: none.
  Ref<Object> target;
  // Runs once, on the first update after the delay has passed.
  std::function<void()> onStart;
  // Runs once, when the tween reaches its end (or is completed early). Never on a kill.
  std::function<void()> onComplete;
};

}  // namespace eng
