// Tween: the fluent handle the TweenService's factory calls return. Set a tween's options
// on it straight away (before the next frame); it converts to a plain TweenHandle to keep.
//
//   tweens.moveLocal(door, {0, 2, 0}, 0.4f).setEase(Ease::OutBack).onComplete([&] { ... });
//
// Every call is stale-safe: once the tween has ended the setters do nothing.
#pragma once
#include <algorithm>
#include <functional>
#include <utility>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenOptions.h"

namespace eng {

class TweenService;

// The part that does not depend on the concrete handle type.
class TweenControlBase {
 public:
  TweenHandle handle() const { return handle_; }
  operator TweenHandle() const { return handle_; }  // NOLINT: a Tween is kept as its handle

  // True until the tween completes or is killed.
  bool isActive() const;
  // Stops the tween where it is (no onComplete); with `complete`, jumps to the end first.
  bool kill(bool complete = false);
  // Jumps to the end and runs onComplete (and onStart if it had not started).
  bool complete();

 protected:
  TweenControlBase() = default;
  TweenControlBase(TweenService* service, TweenHandle handle) : service_(service), handle_(handle) {}
  // The tween's options while it is active, else nullptr.
  TweenOptions* options() const;

  TweenService* service_ = nullptr;
  TweenHandle handle_;
};

// The shared option setters, returning the concrete type so chains keep their type.
template <class Self>
class TweenControls : public TweenControlBase {
 public:
  // Seconds before the tween starts; negative reads as 0.
  Self& setDelay(float seconds) {
    if (auto* o = options()) o->delay = std::max(0.0f, seconds);
    return self();
  }
  Self& setEase(Ease ease) {
    if (auto* o = options()) o->ease = ease;
    return self();
  }
  // true: unscaled real time (runs on at time scale 0); false (default): game time.
  Self& setUpdate(bool realTime) {
    if (auto* o = options()) o->realTime = realTime;
    return self();
  }
  Self& realTime() { return setUpdate(true); }
  Self& setTarget(Ref<Object> target) {
    if (auto* o = options()) o->target = target;
    return self();
  }
  Self& onStart(std::function<void()> fn) {
    if (auto* o = options()) o->onStart = std::move(fn);
    return self();
  }
  Self& onComplete(std::function<void()> fn) {
    if (auto* o = options()) o->onComplete = std::move(fn);
    return self();
  }

 protected:
  using TweenControlBase::TweenControlBase;

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

class Tween final : public TweenControls<Tween> {
 public:
  Tween() = default;

 private:
  friend class TweenService;
  Tween(TweenService* service, TweenHandle handle) : TweenControls(service, handle) {}
};

}  // namespace eng
