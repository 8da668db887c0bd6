#include "engine/core/Routine.h"

namespace eng {

namespace detail {
RoutineClock& routineClock() {
  static RoutineClock c;
  return c;
}
}  // namespace detail

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.continuation) {
    // A child finished: its parent becomes the frame to resume, right now.
    auto parent = p.continuation;
    if (p.state) p.state->current = parent;
    return parent;
  }
  if (p.state) p.state->done = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(std::coroutine_handle<> h) {
  // The child's frame is owned by this awaiter from here on: it lives in the parent's
  // frame, so destroying the parent releases the child too.
  parent = h;
  auto& cp = child.promise();
  cp.state = state;
  cp.continuation = h;
  if (state) state->current = child;
  return child;
}

}  // namespace eng
