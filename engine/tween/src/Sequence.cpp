/*
 * Forwards each building call to the service, which holds the timeline; without a service the
 * calls do nothing and the duration reads 0.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenService.h"

namespace eng {

Sequence& Sequence::append(TweenHandle tween) {
  // The result of place is dropped, so a tween that has already ended is left out and the chain
  // goes on.
  if (service_) service_->place(handle_, TweenService::Placement::Append, 0, tween, {});
  return *this;
}

Sequence& Sequence::join(TweenHandle tween) {
  if (service_) service_->place(handle_, TweenService::Placement::Join, 0, tween, {});
  return *this;
}

Sequence& Sequence::insert(float seconds, TweenHandle tween) {
  if (service_) service_->place(handle_, TweenService::Placement::At, seconds, tween, {});
  return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
  // Moves the end but not the last placed time: after a tween placed at 1 s, a join still lands at
  // 1 s.
  if (service_) service_->extend(handle_, seconds);
  return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
  if (service_) service_->place(handle_, TweenService::Placement::Append, 0, {}, std::move(fn));
  return *this;
}

Sequence& Sequence::insertCallback(float seconds, std::function<void()> fn) {
  if (service_) service_->place(handle_, TweenService::Placement::At, seconds, {}, std::move(fn));
  return *this;
}

float Sequence::duration() const { return service_ ? service_->sequenceLength(handle_) : 0.0f; }

}  // namespace eng
