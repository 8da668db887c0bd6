// Routine: a timed routine written as a C++20 coroutine.
//
//   eng::Routine Door::Swing() {
//     co_await eng::WaitForSeconds{0.5f};          // game time: stands still at time scale 0
//     co_await eng::WaitForSecondsRealtime{1.0f};  // real time: runs on at time scale 0
//     co_await eng::NextFrame{};
//     co_await eng::WaitUntil{[this] { return open; }};
//     co_await Other();                            // runs another routine to its end
//   }
//   handle = startRoutine(Swing());
//
// With GCC 12, a temporary inside a co_await operand that owns heap state (a lambda capturing
// a shared_ptr or a string by value, say) is destroyed twice. Name such a wait before awaiting
// it, `eng::WaitUntil ready{[p] { return p->done; }}; co_await ready;`; lambdas that capture
// only `this`, pointers or references are fine inline.
//
// Routines are resumed by the World once per frame, after Update (see World.h). The owner
// (a Component) stops them when it is disabled or destroyed; a stopped routine's frame is
// destroyed, so its locals are released and it never resumes.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// Awaitables. They are small values, so shared instances (a cached 0.5 s wait) cost nothing.
struct WaitForSeconds {
  float seconds = 0;
};
struct WaitForSecondsRealtime {
  float seconds = 0;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

namespace detail {

enum class WaitKind : std::uint8_t { None, GameTime, RealTime, Frame, Until, While };

struct RoutineState {
  std::uint64_t id = 0;
  std::coroutine_handle<> top;      // outermost frame; destroying it releases the chain
  std::coroutine_handle<> current;  // innermost frame, the one to resume
  WaitKind wait = WaitKind::None;
  double until = 0;                 // wake time for GameTime / RealTime waits
  std::int64_t frame = 0;           // earliest frame for Frame waits
  std::function<bool()> condition;  // for Until / While
  const void* owner = nullptr;      // the owning component, for stop-by-owner
  bool running = false;
  bool stopped = false;
  bool done = false;
};

// The scheduler's view of now, set by the World before routines run or start.
struct RoutineClock {
  double gameTime = 0;
  double realTime = 0;
  std::int64_t frame = 0;
};
RoutineClock& routineClock();

}  // namespace detail

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  template <class Fill>
  struct WaitAwaiter {
    detail::RoutineState* state;
    Fill fill;
    bool await_ready() { return false; }
    void await_suspend(std::coroutine_handle<>) { fill(*state); }
    void await_resume() {}
  };

  // Owns the child's frame while the parent awaits it.
  struct ChildAwaiter {
    Handle child;
    detail::RoutineState* state;
    std::coroutine_handle<> parent;
    ChildAwaiter(Handle c, detail::RoutineState* s) : child(c), state(s) {}
    ChildAwaiter(ChildAwaiter&& o) noexcept : child(std::exchange(o.child, {})), state(o.state), parent(o.parent) {}
    ChildAwaiter& operator=(ChildAwaiter&&) = delete;
    ~ChildAwaiter() {
      if (child) child.destroy();
    }
    bool await_ready() { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> h);
    void await_resume() {}
  };

  struct promise_type {
    detail::RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    auto await_transform(WaitForSeconds w);
    auto await_transform(WaitForSecondsRealtime w);
    auto await_transform(NextFrame);
    auto await_transform(WaitUntil w);
    auto await_transform(WaitWhile w);
    ChildAwaiter await_transform(Routine&& child);
    ChildAwaiter await_transform(Routine& child) { return await_transform(std::move(child)); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }

  bool valid() const { return bool(h_); }
  // Gives up ownership of the frame (the scheduler takes it).
  Handle release() { return std::exchange(h_, {}); }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

inline auto Routine::promise_type::await_transform(WaitForSeconds w) {
  auto fill = [s = w.seconds](detail::RoutineState& st) {
    st.wait = detail::WaitKind::GameTime;
    st.until = detail::routineClock().gameTime + double(s);
    st.frame = detail::routineClock().frame + 1;
  };
  return WaitAwaiter<decltype(fill)>{state, fill};
}
inline auto Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  auto fill = [s = w.seconds](detail::RoutineState& st) {
    st.wait = detail::WaitKind::RealTime;
    st.until = detail::routineClock().realTime + double(s);
    st.frame = detail::routineClock().frame + 1;
  };
  return WaitAwaiter<decltype(fill)>{state, fill};
}
inline auto Routine::promise_type::await_transform(NextFrame) {
  auto fill = [](detail::RoutineState& st) {
    st.wait = detail::WaitKind::Frame;
    st.frame = detail::routineClock().frame + 1;
  };
  return WaitAwaiter<decltype(fill)>{state, fill};
}
inline auto Routine::promise_type::await_transform(WaitUntil w) {
  auto fill = [c = std::move(w.condition)](detail::RoutineState& st) mutable {
    st.wait = detail::WaitKind::Until;
    st.condition = std::move(c);
    st.frame = detail::routineClock().frame;
  };
  return WaitAwaiter<decltype(fill)>{state, std::move(fill)};
}
inline auto Routine::promise_type::await_transform(WaitWhile w) {
  auto fill = [c = std::move(w.condition)](detail::RoutineState& st) mutable {
    st.wait = detail::WaitKind::While;
    st.condition = std::move(c);
    st.frame = detail::routineClock().frame;
  };
  return WaitAwaiter<decltype(fill)>{state, std::move(fill)};
}
inline Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
  Handle h = child.release();
  return ChildAwaiter(h, state);
}

}  // namespace eng
