/*
 * Runs coroutines cooperatively: start() takes the frame out of a Routine and runs it to its first
 * suspension, and tick() resumes those whose wait has ended. Their states are heap-held and kept
 * in start order. release() destroys a frame but leaves its state in the list with an empty top,
 * which the other methods treat as gone. tick() drops such entries after its loop, so indices hold
 * while routines start and stop others.
 */
#include "RoutineScheduler.h"

#include <algorithm>

namespace eng {

using detail::RoutineState;
using detail::WaitKind;

RoutineScheduler::~RoutineScheduler() {
  for (auto& s : states_)
    if (s && s->top) s->top.destroy();
}

RoutineHandle RoutineScheduler::start(Routine routine, const void* owner) {
  auto h = routine.release();
  if (!h) return {};
  auto state = std::make_unique<RoutineState>();
  state->id = nextId_++;
  state->top = h;
  state->current = h;
  state->owner = owner;
  h.promise().state = state.get();
  // The state stays at its address when states_ grows, so this reference outlasts the move and
  // further routines started inside resume().
  RoutineState& s = *state;
  states_.push_back(std::move(state));
  ++live_;
  resume(s);
  return s.done || s.stopped ? RoutineHandle{} : RoutineHandle{s.id};
}

void RoutineScheduler::resume(RoutineState& s) {
  s.wait = WaitKind::None;
  s.condition = nullptr;
  s.running = true;
  s.current.resume();
  s.running = false;
  if (s.done || s.stopped) release(s);
}

void RoutineScheduler::release(RoutineState& s) {
  if (!s.top) return;
  // Destroying the outermost frame also destroys any child frame it is awaiting.
  auto top = s.top;
  // Cleared before destroy(), because destructors in the frame may call stop() and must find this
  // routine already gone.
  s.top = {};
  s.current = {};
  s.stopped = true;
  --live_;
  top.destroy();
}

RoutineState* RoutineScheduler::lookup(RoutineHandle handle) const {
  if (!handle) return nullptr;
  for (auto& s : states_)
    if (s && s->id == handle.id) return s->top ? s.get() : nullptr;
  return nullptr;
}

void RoutineScheduler::stop(RoutineHandle handle) {
  if (auto* s = lookup(handle)) {
    if (s->running) s->stopped = true;  // released when it suspends
    else release(*s);
  }
}

void RoutineScheduler::stopOwnedBy(const void* owner) {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    auto& s = states_[i];
    if (!s || !s->top || s->owner != owner) continue;
    if (s->running) s->stopped = true;
    else release(*s);
  }
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const { return lookup(handle) != nullptr; }

void RoutineScheduler::tick() {
  if (ticking_) return;
  ticking_ = true;
  const auto& clock = detail::routineClock();
  const std::size_t n = states_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineState* s = states_[i].get();
    if (!s->top || s->running) continue;
    bool ready = false;
    switch (s->wait) {
      case WaitKind::None: ready = true; break;
      case WaitKind::Frame: ready = clock.frame >= s->frame; break;
      case WaitKind::GameTime: ready = clock.frame >= s->frame && clock.gameTime >= s->until; break;
      case WaitKind::RealTime: ready = clock.frame >= s->frame && clock.realTime >= s->until; break;
      // Without a condition, an Until wait stays asleep, while a While wait ends at once.
      case WaitKind::Until: ready = s->condition && s->condition(); break;
      case WaitKind::While: ready = !s->condition || !s->condition(); break;
    }
    // The condition just called may have stopped this routine, which empties top.
    if (ready && s->top) resume(*s);
  }
  // Drop released states; keep the vector's order (routines resume in start order).
  states_.erase(std::remove_if(states_.begin(), states_.end(), [](auto& s) { return !s->top; }), states_.end());
  ticking_ = false;
}

}  // namespace eng
