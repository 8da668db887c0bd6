#include "engine/tween/TweenService.h"

#include <algorithm>
#include <cassert>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

#include "TweenTracks.h"

namespace eng {
namespace {

constexpr std::uint32_t kNone = 0xFFFF'FFFFu;
// Seconds of slack when checking whether a delay or a duration has run out: frame deltas are
// floats, and ten 0.1 s frames must finish a 1 s tween.
constexpr double kSlack = 1e-6;

enum class State : std::uint8_t { Free, Waiting, Running, Completed, Killed };

struct Record {
  std::uint32_t generation = 0;
  State state = State::Free;
  bool startFired = false;
  std::uint32_t parent = kNone;  // the sequence holding it
  std::uint64_t serial = 0;      // creation order
  double position = 0;           // seconds on its clock since it was made (or placed), delay included
  TweenOptions options;
  tween::Track track;
};

bool alive(const Record& r) { return r.state == State::Waiting || r.state == State::Running; }

// One-shot callbacks are moved out before they run, so a callback that replaces or ends its
// own tween never destroys the function it is running in.
void fire(std::function<void()>& slot) {
  if (!slot) return;
  std::function<void()> fn = std::move(slot);
  slot = nullptr;
  fn();
}

}  // namespace

struct TweenService::Impl {
  // A deque: records keep their address when callbacks add tweens mid-update. Slots are
  // recycled only in sweep(), after the update pass.
  std::deque<Record> slots;
  std::vector<std::uint32_t> freeSlots;
  std::vector<std::uint32_t> running;  // top-level tweens, in creation order
  RandomSource random;
  std::uint64_t nextSerial = 1;
  bool updating = false;

  explicit Impl(std::uint64_t seed) : random(seed) {}

  Record* find(TweenHandle h) {
    if (!h || h.index >= slots.size()) return nullptr;
    Record& r = slots[h.index];
    return r.generation == h.generation && r.state != State::Free ? &r : nullptr;
  }
  const Record* find(TweenHandle h) const { return const_cast<Impl*>(this)->find(h); }
  Record* findActive(TweenHandle h) {
    Record* r = find(h);
    return r && alive(*r) ? r : nullptr;
  }

  TweenHandle create(tween::Track track, float duration, Ref<Object> target) {
    std::uint32_t index;
    if (!freeSlots.empty()) {
      index = freeSlots.back();
      freeSlots.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots.size());
      slots.emplace_back();
      slots.back().generation = 1;
    }
    Record& r = slots[index];
    r.state = State::Waiting;
    r.serial = nextSerial++;
    r.options.duration = std::max(0.0f, duration);
    r.options.target = target;
    r.track = std::move(track);
    running.push_back(index);
    return {index, r.generation};
  }

  // False once the target, or the object a transform tween writes to, is destroyed (or
  // being destroyed). Usually they are the same object and one look-up does.
  static bool targetAlive(const Record& r) {
    auto gone = [](Object* o) { return !o || o->isPendingDestroy(); };
    const std::uint64_t target = r.options.target.id();
    if (target != 0 && gone(r.options.target.get())) return false;
    const Ref<GameObject>* object = tween::trackObject(r.track);
    return !object || object->id() == target || !gone(object->get());
  }

  void kill(std::uint32_t index) {
    Record& r = slots[index];
    if (!alive(r)) return;
    r.state = State::Killed;
    if (auto* seq = std::get_if<tween::SequenceTrack>(&r.track))
      for (auto& e : seq->entries)
        if (find(e.child)) kill(e.child.index);
  }

  // Jumps to the end: every remaining part of a sequence, in timeline order.
  bool complete(std::uint32_t index) {
    step(index, std::numeric_limits<double>::infinity());
    return slots[index].state == State::Completed;
  }

  // Sorts the timeline and takes in the current delays and durations of what it holds.
  void prepareSequence(Record& r) {
    auto& seq = std::get<tween::SequenceTrack>(r.track);
    std::stable_sort(seq.entries.begin(), seq.entries.end(),
                     [](const tween::SequenceEntry& a, const tween::SequenceEntry& b) { return a.at < b.at; });
    for (auto& e : seq.entries)
      if (const Record* c = find(e.child))
        seq.length = std::max(seq.length, e.at + double(c->options.delay) + double(c->options.duration));
    r.options.duration = static_cast<float>(seq.length);
  }

  // Moves a tween to `position` seconds on its clock (delay included).
  void step(std::uint32_t index, double position) {
    Record& r = slots[index];
    if (!alive(r)) return;
    if (!targetAlive(r)) {
      kill(index);
      return;
    }
    r.position = position;
    if (r.state == State::Waiting) {
      if (position + kSlack < r.options.delay) return;
      r.state = State::Running;
      if (std::holds_alternative<tween::SequenceTrack>(r.track)) prepareSequence(r);
      tween::beginTrack(r.track, random, r.options.duration);
      if (r.state != State::Running) return;
      if (!r.startFired) {
        r.startFired = true;
        fire(r.options.onStart);
        if (r.state != State::Running) return;
      }
    }
    const double local = position - r.options.delay;
    if (std::holds_alternative<tween::SequenceTrack>(r.track)) {
      stepSequence(index, local);
      if (r.state != State::Running) return;
    }
    if (local + kSlack >= r.options.duration) {
      tween::finishTrack(r.track);
      if (r.state != State::Running) return;
      r.state = State::Completed;
      if (!r.startFired) {  // completed from inside its own start
        r.startFired = true;
        fire(r.options.onStart);
      }
      fire(r.options.onComplete);
      return;
    }
    const float t = r.options.duration > 0 ? static_cast<float>(local / r.options.duration) : 1.0f;
    tween::applyTrack(r.track, t, r.options.ease);
  }

  // Moves a running sequence's timeline from where it was to `local` seconds. Each start,
  // end and callback time passed on the way is visited in turn, so whatever a long frame (or
  // complete()) skips over still happens in time order.
  void stepSequence(std::uint32_t index, double local) {
    auto& seq = std::get<tween::SequenceTrack>(slots[index].track);
    const double from = seq.playhead;
    seq.playhead = local;
    std::vector<double> marks;
    auto mark = [&](double t) {
      if (t > from && t < local) marks.push_back(t);
    };
    for (const auto& e : seq.entries) {
      if (!e.child) {
        mark(e.at);
      } else if (const Record* c = findActive(e.child)) {
        mark(e.at + c->options.delay);
        mark(e.at + c->options.delay + c->options.duration);
      }
    }
    std::sort(marks.begin(), marks.end());
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    marks.push_back(local);
    for (double t : marks) {
      playTimeline(index, t);
      if (slots[index].state != State::Running) return;
    }
  }

  // Brings every entry to timeline time `t`, in timeline order. Entries are fixed once the
  // sequence runs, so the references stay valid through the callbacks.
  void playTimeline(std::uint32_t index, double t) {
    auto& entries = std::get<tween::SequenceTrack>(slots[index].track).entries;
    for (auto& e : entries) {
      if (e.child) {
        if (findActive(e.child)) step(e.child.index, t - e.at);
      } else if (!e.fired && t + kSlack >= e.at) {
        e.fired = true;
        fire(e.callback);
      }
      if (slots[index].state != State::Running) return;
    }
  }

  void release(std::uint32_t index) {
    Record& r = slots[index];
    if (auto* seq = std::get_if<tween::SequenceTrack>(&r.track))
      for (auto& e : seq->entries)
        if (find(e.child)) release(e.child.index);
    std::uint32_t generation = r.generation + 1;
    if (generation == 0) generation = 1;
    r = Record{};
    r.generation = generation;
    freeSlots.push_back(index);
  }

  // Frees ended top-level tweens (with what they hold) and drops those a sequence took.
  void sweep() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < running.size(); ++i) {
      const std::uint32_t index = running[i];
      Record& r = slots[index];
      if (r.parent != kNone) continue;
      if (alive(r)) running[kept++] = index;
      else release(index);
    }
    running.resize(kept);
  }

  // Handles of the active tweens that match, in creation order.
  template <class Pred>
  std::vector<TweenHandle> collect(Pred pred) {
    std::vector<std::pair<std::uint64_t, TweenHandle>> found;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      const Record& r = slots[i];
      if (alive(r) && pred(r)) found.push_back({r.serial, {static_cast<std::uint32_t>(i), r.generation}});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TweenHandle> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.second);
    return out;
  }

  int endAll(const std::vector<TweenHandle>& handles, bool complete_) {
    int n = 0;
    for (TweenHandle h : handles) {
      if (!findActive(h)) continue;  // ended by an earlier one (its sequence, a callback)
      ++n;
      if (complete_) complete(h.index);
      else kill(h.index);
    }
    return n;
  }
};

TweenService::TweenService(TweenServiceSettings settings) : impl_(std::make_unique<Impl>(settings.seed)) {}
TweenService::~TweenService() = default;

Tween TweenService::moveLocal(GameObject& object, Vector3 to, float duration) {
  return Tween(this, impl_->create(tween::MoveTrack{&object, to, false, {}}, duration, &object));
}

Tween TweenService::move(GameObject& object, Vector3 worldTo, float duration) {
  return Tween(this, impl_->create(tween::MoveTrack{&object, worldTo, true, {}}, duration, &object));
}

Tween TweenService::rotateLocal(GameObject& object, Vector3 eulerDegrees, float duration) {
  return Tween(this, impl_->create(tween::RotateTrack{&object, Quaternion::euler(eulerDegrees).normalized(), {}},
                                   duration, &object));
}

Tween TweenService::scaleLocal(GameObject& object, Vector3 to, float duration) {
  return Tween(this, impl_->create(tween::ScaleTrack{&object, to, {}}, duration, &object));
}

Tween TweenService::shakeScale(GameObject& object, float duration, Vector3 strength, int vibrato, float randomness,
                               bool fadeOut) {
  tween::ShakeScaleTrack track;
  track.object = &object;
  track.strength = strength;
  track.vibrato = std::max(1, vibrato);
  track.randomness = randomness;
  track.fadeOut = fadeOut;
  return Tween(this, impl_->create(std::move(track), duration, &object));
}

Tween TweenService::floatTo(std::function<float()> getter, std::function<void(float)> setter, float to,
                            float duration) {
  return Tween(this, impl_->create(tween::FloatTrack{std::move(getter), std::move(setter), to, 0}, duration, {}));
}

Tween TweenService::typeText(Ref<Object> target, std::string richText, TextSetter setter, float duration) {
  tween::TextTrack track;
  track.text = TypedText(std::move(richText));
  track.setter = std::move(setter);
  return Tween(this, impl_->create(std::move(track), duration, target));
}

Tween TweenService::delayedCall(float seconds, std::function<void()> fn) {
  TweenHandle h = impl_->create(tween::CallTrack{}, seconds, {});
  impl_->slots[h.index].options.onComplete = std::move(fn);
  return Tween(this, h);
}

Sequence TweenService::sequence() { return Sequence(this, impl_->create(tween::SequenceTrack{}, 0, {})); }

bool TweenService::kill(TweenHandle tween, bool complete_) {
  if (!impl_->findActive(tween)) return false;
  if (complete_) impl_->complete(tween.index);
  else impl_->kill(tween.index);
  return true;
}

bool TweenService::complete(TweenHandle tween) { return impl_->findActive(tween) && impl_->complete(tween.index); }

bool TweenService::isActive(TweenHandle tween) const {
  const Record* r = impl_->find(tween);
  return r && eng::alive(*r);
}

int TweenService::killTweensOf(Ref<Object> target, bool complete_) {
  const std::uint64_t id = target.id();
  if (id == 0) return 0;
  return impl_->endAll(impl_->collect([id](const Record& r) { return r.options.target.id() == id; }), complete_);
}

int TweenService::killAll(bool complete_) {
  // Top level only: a sequence ends what it holds, completing it in timeline order.
  return impl_->endAll(impl_->collect([](const Record& r) { return r.parent == kNone; }), complete_);
}

int TweenService::activeCount() const {
  int n = 0;
  for (const Record& r : impl_->slots) n += eng::alive(r) ? 1 : 0;
  return n;
}

void TweenService::advance(float gameDeltaTime, float realDeltaTime) {
  assert(!impl_->updating && "TweenService::advance called from inside a tween callback");
  impl_->updating = true;
  // Tweens made by callbacks during the pass are appended past `n` and first move next frame.
  const std::size_t n = impl_->running.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t index = impl_->running[i];
    const Record& r = impl_->slots[index];
    if (r.parent != kNone || !eng::alive(r)) continue;
    const double dt = r.options.realTime ? realDeltaTime : gameDeltaTime;
    impl_->step(index, r.position + dt);
  }
  impl_->updating = false;
  impl_->sweep();
}

void TweenService::afterUpdate(World& world) {
  advance(world.time().deltaTime, world.time().unscaledDeltaTime);
}

TweenOptions* TweenService::options(TweenHandle tween) {
  Record* r = impl_->findActive(tween);
  return r ? &r->options : nullptr;
}

bool TweenService::place(TweenHandle sequence, Placement where, float at, TweenHandle tween,
                         std::function<void()> callback) {
  Record* s = impl_->findActive(sequence);
  if (!s) return false;
  auto* seq = std::get_if<tween::SequenceTrack>(&s->track);
  assert(seq && "not a sequence");
  assert(s->state == State::Waiting && "a sequence cannot change once it has started");
  if (!seq || s->state != State::Waiting) return false;

  Record* child = nullptr;
  if (tween) {
    child = impl_->findActive(tween);
    if (!child) return false;  // already ended (killed, completed, its target gone)
    bool cycle = tween == sequence;
    for (std::uint32_t p = s->parent; p != kNone && !cycle; p = impl_->slots[p].parent) cycle = p == tween.index;
    assert(child->state == State::Waiting && child->parent == kNone && !cycle &&
           "only a fresh top-level tween can go into a sequence");
    if (child->state != State::Waiting || child->parent != kNone || cycle) return false;
  }

  double when = where == Placement::Append ? seq->length : where == Placement::Join ? seq->lastAt : std::max(0.0f, at);
  tween::SequenceEntry entry;
  entry.at = when;
  entry.child = tween;
  entry.callback = std::move(callback);
  double end = when;
  if (child) {
    child->parent = sequence.index;
    child->position = 0;
    end += double(child->options.delay) + double(child->options.duration);
  }
  seq->entries.push_back(std::move(entry));
  seq->length = std::max(seq->length, end);
  seq->lastAt = when;
  s->options.duration = static_cast<float>(seq->length);
  return true;
}

bool TweenService::extend(TweenHandle sequence, float seconds) {
  Record* s = impl_->findActive(sequence);
  auto* seq = s ? std::get_if<tween::SequenceTrack>(&s->track) : nullptr;
  if (!seq || s->state != State::Waiting) return false;
  seq->length += std::max(0.0f, seconds);
  s->options.duration = static_cast<float>(seq->length);
  return true;
}

float TweenService::sequenceLength(TweenHandle sequence) const {
  const Record* s = impl_->find(sequence);
  const auto* seq = s ? std::get_if<tween::SequenceTrack>(&s->track) : nullptr;
  return seq ? static_cast<float>(seq->length) : 0.0f;
}

}  // namespace eng
