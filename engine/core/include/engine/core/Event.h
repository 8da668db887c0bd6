// Event<Args...>: a widget or gameplay event with two kinds of listeners.
// Persistent listeners are wired in the scene data (a target component, one of its
// scene-callable methods and an optional fixed argument); run-time listeners are added by
// code. invoke() calls the persistent ones first, then the run-time ones, each in the order
// added. removeAllListeners() removes only the run-time listeners.
#pragma once
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace eng {

struct MethodDesc;

// One scene-wired call. With `dynamic` the event's own argument is passed to the method;
// otherwise `argument` (possibly none) is.
struct PersistentCall {
  Ref<Component> target;
  const MethodDesc* method = nullptr;
  Value argument;
  bool dynamic = false;
};

namespace detail {
// Calls `call` with `eventArg` for dynamic calls; defined with the type registry.
void invokePersistent(const PersistentCall& call, const Value& eventArg);
}  // namespace detail

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  // Adds a run-time listener; the id removes it again.
  int addListener(Listener fn) {
    runtime_.push_back({nextId_, std::move(fn)});
    return nextId_++;
  }
  void removeListener(int id) {
    for (auto it = runtime_.begin(); it != runtime_.end(); ++it)
      if (it->first == id) {
        runtime_.erase(it);
        return;
      }
  }
  void removeAllListeners() { runtime_.clear(); }
  void addPersistent(PersistentCall call) { persistent_.push_back(std::move(call)); }
  const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
  int runtimeListenerCount() const { return static_cast<int>(runtime_.size()); }
  int persistentListenerCount() const { return static_cast<int>(persistent_.size()); }

  void invoke(Args... args) {
    // Copies: a listener may rebind the event while it runs.
    if (!persistent_.empty()) {
      Value eventArg = firstArg(args...);
      auto calls = persistent_;
      for (auto& c : calls) detail::invokePersistent(c, eventArg);
    }
    if (!runtime_.empty()) {
      auto listeners = runtime_;
      for (auto& l : listeners) l.second(args...);
    }
  }

 private:
  static Value firstArg() { return {}; }
  template <class A, class... Rest>
  static Value firstArg(const A& a, const Rest&...) {
    if constexpr (std::is_constructible_v<Value, A>) return Value(a);
    else return {};
  }

  std::vector<PersistentCall> persistent_;
  std::vector<std::pair<int, Listener>> runtime_;
  int nextId_ = 1;
};

}  // namespace eng
