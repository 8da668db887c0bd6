// Sequence: a tween that plays other tweens and callbacks on one timeline. Made by
// TweenService::sequence(); fill it before it starts (before the next frame).
//
//   tweens.sequence()
//       .append(tweens.moveLocal(card, up, 0.2f))
//       .join(tweens.scaleLocal(card, 1.2f, 0.2f))
//       .appendInterval(0.5f)
//       .appendCallback([&] { showReward(); });
//
// A tween put in a sequence leaves the service's own list: the sequence's clock (its delay,
// its real/game time setting) drives it, from the time it was placed at plus its own delay.
// It captures its start value when the timeline reaches it. The sequence's own time runs
// linearly; each tween in it keeps its own ease. Killing the sequence kills what it holds;
// a tween in it that is killed (or whose target dies) is skipped and the rest plays on.
#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace eng {

class Sequence final : public TweenControls<Sequence> {
 public:
  Sequence() = default;

  // Places `tween` at the current end of the timeline.
  Sequence& append(TweenHandle tween);
  // Places `tween` at the same time as the previously placed tween (or callback).
  Sequence& join(TweenHandle tween);
  // Places `tween` at `seconds` from the start of the timeline.
  Sequence& insert(float seconds, TweenHandle tween);
  // Extends the timeline by `seconds` of nothing.
  Sequence& appendInterval(float seconds);
  Sequence& appendCallback(std::function<void()> fn);
  Sequence& insertCallback(float seconds, std::function<void()> fn);
  // Seconds of the timeline so far (its end, where append places the next tween).
  float duration() const;

 private:
  friend class TweenService;
  Sequence(TweenService* service, TweenHandle handle) : TweenControls(service, handle) {}
};

}  // namespace eng
