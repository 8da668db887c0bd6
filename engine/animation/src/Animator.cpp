/*
 * Plays clips chosen by bool parameters and calls component methods at the clips' event times.
 * Each Update picks the clip whose true parameter was raised last, restarts playback if that
 * choice changed, then advances time and fires the events passed. An index means the same entry in
 * params_ and raisedAt_, and likewise in clips_ and clipParam_, so these pairs must grow together.
 * Clips added before Awake are prepared there, later ones at once.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {
namespace {
// Float frame times summed in double land a hair short of an event's time.
constexpr double kSlack = 1e-6;
// Wraps of a looping clip handled in one frame; a longer frame skips the surplus loops.
constexpr int kMaxLoopsPerFrame = 16;
}  // namespace

// A known name keeps its current value. Starting true counts as a raise; 0 marks a parameter not
// raised yet.
void Animator::addParameter(std::string name, bool value) {
  if (find(name)) return;
  params_.push_back({std::move(name), value});
  raisedAt_.push_back(value ? ++raiseCounter_ : 0);
}

int Animator::indexOf(std::string_view name) const {
  for (std::size_t i = 0; i < params_.size(); ++i)
    if (params_[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::setBool(std::string_view name, bool value) {
  int i = indexOf(name);
  if (i < 0) {
    Log::warning("Parameter '" + std::string(name) + "' does not exist.");
    return;
  }
  auto& p = params_[static_cast<std::size_t>(i)];
  // Setting true again doesn't renew the raise: with A raised at 1 and B at 2, B still wins until
  // A goes false and then true, which stamps it 3.
  if (p.value == value) return;
  p.value = value;
  if (value) raisedAt_[static_cast<std::size_t>(i)] = ++raiseCounter_;
  ++writes_;
}

// The view points into params_, so adding a parameter can invalidate it.
std::string_view Animator::raisedParameter() const {
  const AnimatorParameter* best = nullptr;
  std::uint64_t bestAt = 0;
  for (std::size_t i = 0; i < params_.size(); ++i)
    if (params_[i].value && (!best || raisedAt_[i] > bestAt)) {
      best = &params_[i];
      bestAt = raisedAt_[i];
    }
  return best ? std::string_view(best->name) : std::string_view();
}

void Animator::Awake() {
  for (auto& n : paramNames_) addParameter(n);
  for (std::size_t i = 0; i < clips_.size(); ++i) prepareClip(i);
  prepared_ = true;
}

void Animator::addClip(AnimationClip clip) {
  if (clip.parameter.empty()) clip.parameter = clip.name;
  clips_.push_back(std::move(clip));
  if (prepared_) prepareClip(clips_.size() - 1);
}

void Animator::prepareClip(std::size_t i) {
  AnimationClip& c = clips_[i];
  if (c.parameter.empty()) c.parameter = c.name;
  if (c.length <= 0) {
    Log::warning("Animator on '" + gameObject().path() + "': clip '" + c.name + "' has no length; it plays as 1 s");
    c.length = 1;
  }
  // Must follow the length fix, as std::clamp needs an upper bound not below the lower. An event
  // at 3 in a 2 second clip moves to 2.
  for (auto& e : c.events) e.time = std::clamp(e.time, 0.0f, c.length);
  // advance() stops at the first event not yet due, so order matters; the stable sort keeps events
  // of equal time in their listed order.
  std::stable_sort(c.events.begin(), c.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
  addParameter(c.parameter);
  clipParam_.resize(clips_.size(), -1);
  clipParam_[i] = indexOf(c.parameter);
}

int Animator::chooseClip() const {
  int best = -1;
  std::uint64_t bestAt = 0;
  for (std::size_t i = 0; i < clipParam_.size(); ++i) {
    const int p = clipParam_[i];
    if (p < 0 || !params_[static_cast<std::size_t>(p)].value) continue;
    const std::uint64_t at = raisedAt_[static_cast<std::size_t>(p)];
    // Clips sharing a parameter have equal stamps, so the strict comparison keeps the earliest
    // added.
    if (best < 0 || at > bestAt) {
      best = static_cast<int>(i);
      bestAt = at;
    }
  }
  return best;
}

// Binds receivers once per start, so a component added later is not called until the clip starts
// again. -1 leaves nothing playing.
void Animator::startClip(int clip) {
  current_ = clip;
  time_ = 0;
  loops_ = 0;
  nextEvent_ = 0;
  receivers_.clear();
  if (clip < 0) return;
  const AnimationClip& c = clips_[static_cast<std::size_t>(clip)];
  receivers_.resize(c.events.size());
  for (std::size_t e = 0; e < c.events.size(); ++e) {
    for (auto& comp : gameObject().components()) {
      if (comp->isPendingDestroy()) continue;
      if (const MethodDesc* m = comp->type().findMethod(c.events[e].method))
        receivers_[e].emplace_back(Ref<Component>(comp.get()), m);
    }
    if (receivers_[e].empty())
      Log::warning("Animator on '" + gameObject().path() + "': clip '" + c.name + "' event '" + c.events[e].method +
                   "' has no receiver");
  }
}

void Animator::Update() {
  if (int chosen = chooseClip(); chosen != current_) startClip(chosen);
  if (current_ >= 0) advance(world().time().deltaTime);
}

void Animator::OnDisable() { startClip(-1); }

void Animator::advance(double dt) {
  const int playing = current_;
  // By index: a called method may add clips (and so move clips_).
  auto clip = [&]() -> const AnimationClip& { return clips_[static_cast<std::size_t>(playing)]; };
  double t = time_ + dt;
  for (int wraps = 0;; ++wraps) {
    while (nextEvent_ < clip().events.size() && clip().events[nextEvent_].time <= t + kSlack) {
      // The index moves on before the call, because a call that disables the animator resets it
      // through startClip.
      fire(nextEvent_++);
      if (current_ != playing) return;  // the animator was disabled by the call
    }
    const double length = clip().length;
    if (!clip().loop) {
      t = std::min(t, length);
      break;
    }
    if (t + kSlack < length) break;
    // The slack can wrap slightly before the end, which would leave t negative. With length 1,
    // time 0.9 and a 0.3 step, t goes from 1.2 to 0.2 and events up to 0.2 fire in the new loop.
    t = std::max(0.0, t - length);
    ++loops_;
    nextEvent_ = 0;
    if (wraps >= kMaxLoopsPerFrame) t = std::fmod(t, length);
  }
  time_ = t;
}

void Animator::fire(std::size_t event) {
  // A copy: a called method may disable the animator, which unbinds the clip.
  auto receivers = receivers_[event];
  // Checked for each call, since an earlier receiver may have destroyed a later one.
  for (auto& [ref, method] : receivers)
    if (Component* c = ref.get(); c && !c->isPendingDestroy()) method->call(*c, Value{});
}

}  // namespace eng
