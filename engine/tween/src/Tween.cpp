/*
 * Passes each call to the service with the stored handle; without a service the answer is false or
 * null.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenService.h"

namespace eng {

bool TweenControlBase::isActive() const { return service_ && service_->isActive(handle_); }

bool TweenControlBase::kill(bool complete) { return service_ && service_->kill(handle_, complete); }

bool TweenControlBase::complete() { return service_ && service_->complete(handle_); }

// Looked up afresh for each setter, because the slot is recycled after the tween ends.
TweenOptions* TweenControlBase::options() const { return service_ ? service_->options(handle_) : nullptr; }

}  // namespace eng
