/*
 * Runs coroutines on a component's behalf and checks when the World resumes, stops and frees them.
 * Most routines append marks to a trace, so its contents show how far each one got after a given
 * stretch of frames. Waits on game time, real time, frames, conditions and nested routines are
 * covered. Stopping by handle, by disabling or by destroying the owner must also release what the
 * coroutine frames hold, which some tests count directly. The last two tests cover delayed calls,
 * made by name and by member pointer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/Recorder.h"

namespace {

using eng::NextFrame;
using eng::Routine;
using eng::WaitForSeconds;
using eng::WaitForSecondsRealtime;

// The owner is made in the constructor, so each test begins with an active component that can
// start routines.
class Routines : public ::testing::Test, public test::WorldFixture {
 protected:
  Routines() { owner = world.createObject("Owner")->addComponent<test::Recorder>(); }
  test::Recorder* owner;
  std::vector<std::string> trace;
};

// The wait and the mark are taken by value and so live in the coroutine frame, which outlasts the
// call. The trace is a reference and must outlive the routine.
Routine waitThenMark(std::vector<std::string>& out, eng::WaitForSeconds w, std::string mark) {
  co_await w;
  out.push_back(mark);
}

Routine realThenMark(std::vector<std::string>& out, float s, std::string mark) {
  co_await WaitForSecondsRealtime{s};
  out.push_back(mark);
}

TEST_F(Routines, RunsAtOnceUntilTheFirstWait) {
  auto r = [](std::vector<std::string>& out) -> Routine {
    out.push_back("before");
    co_await NextFrame{};
    out.push_back("after");
  };
  // The part before the first wait runs inside this call, which is why the mark is there before
  // any frame.
  auto h = owner->startRoutine(r(trace));
  EXPECT_EQ(trace, (std::vector<std::string>{"before"}));
  EXPECT_TRUE(world.isRoutineRunning(h));
  world.runFrames(1, 0.02);
  EXPECT_EQ(trace, (std::vector<std::string>{"before", "after"}));
  EXPECT_FALSE(world.isRoutineRunning(h));
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Routines, GameTimeWaitStandsStillAtTimeScaleZeroWhileRealTimeRunsOn) {
  (void)owner->startRoutine(waitThenMark(trace, WaitForSeconds{1.0f}, "game"));
  (void)owner->startRoutine(realThenMark(trace, 1.0f, "real"));
  world.time().timeScale = 0;
  // Two seconds pass in real time but none in game time, so only the realtime wait finishes.
  world.runFor(2.0, 0.1);
  EXPECT_EQ(trace, (std::vector<std::string>{"real"}));
  world.time().timeScale = 1;
  // 0.95 s of game time is still short of the 1 s wait, and the next 0.1 s takes it past.
  world.runFor(0.95, 0.1);
  EXPECT_EQ(trace, (std::vector<std::string>{"real"}));
  world.runFor(0.1, 0.1);
  EXPECT_EQ(trace, (std::vector<std::string>{"real", "game"}));
}

TEST_F(Routines, SharedWaitObjectIsReusable) {
  // The object is const and awaited twice, so a wait cannot keep its progress in it. Each co_await
  // has to count its own 0.5 s.
  static const WaitForSeconds half{0.5f};
  auto r = [](std::vector<std::string>& out) -> Routine {
    co_await half;
    out.push_back("1");
    co_await half;
    out.push_back("2");
  };
  (void)owner->startRoutine(r(trace));
  world.runFor(0.5, 0.05);
  EXPECT_EQ(trace.size(), 1u);
  world.runFor(0.5, 0.05);
  EXPECT_EQ(trace.size(), 2u);
}

TEST_F(Routines, StopByHandleAndByDisablingTheOwner) {
  auto h = owner->startRoutine(waitThenMark(trace, WaitForSeconds{0.1f}, "a"));
  (void)owner->startRoutine(waitThenMark(trace, WaitForSeconds{0.1f}, "b"));
  owner->stopRoutine(h);
  world.runFor(0.2);
  EXPECT_EQ(trace, (std::vector<std::string>{"b"}));

  (void)owner->startRoutine(waitThenMark(trace, WaitForSeconds{0.1f}, "c"));
  owner->setEnabled(false);
  // Enabling the owner again at once does not bring the routine back, so "c" is lost for good.
  owner->setEnabled(true);
  world.runFor(0.2);
  EXPECT_EQ(trace, (std::vector<std::string>{"b"})) << "disable stops the owner's routines";

  (void)owner->startRoutine(waitThenMark(trace, WaitForSeconds{0.1f}, "d"));
  world.destroy(&owner->gameObject());
  // The owner is destroyed during this run, so the pointer must not be used after it.
  world.runFor(0.2);
  EXPECT_EQ(trace, (std::vector<std::string>{"b"}));
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefused) {
  owner->gameObject().setActive(false);
  // Even a wait of zero seconds leaves no mark, because the refused routine is not run at all and
  // its handle tests false.
  auto h = owner->startRoutine(waitThenMark(trace, WaitForSeconds{0.0f}, "x"));
  EXPECT_FALSE(h);
  world.runFor(0.1);
  EXPECT_TRUE(trace.empty());
}

TEST_F(Routines, NestedRoutineRunsToItsEndAndStopReleasesTheChain) {
  // Counts itself in and out, so the number alive equals the number of coroutine frames that hold
  // one.
  struct Probe {
    int* alive;
    explicit Probe(int* a) : alive(a) { ++*alive; }
    ~Probe() { --*alive; }
  };
  int alive = 0;
  auto child = [](std::vector<std::string>& out, int* a) -> Routine {
    Probe p(a);
    out.push_back("child-start");
    co_await WaitForSeconds{0.1f};
    out.push_back("child-end");
  };
  // The captured child is read through the closure object and not from the coroutine frame, so
  // parent has to stay alive while its routine runs. As a local of the test, it does.
  auto parent = [child](std::vector<std::string>& out, int* a) -> Routine {
    Probe p(a);
    co_await child(out, a);
    out.push_back("parent-end");
  };
  (void)owner->startRoutine(parent(trace, &alive));
  // Both probes exist at once because starting the parent also runs the child as far as its first
  // wait.
  EXPECT_EQ(alive, 2);
  world.runFor(0.2);
  EXPECT_EQ(trace, (std::vector<std::string>{"child-start", "child-end", "parent-end"}));
  EXPECT_EQ(alive, 0);

  auto h = owner->startRoutine(parent(trace, &alive));
  EXPECT_EQ(alive, 2);
  owner->stopRoutine(h);
  EXPECT_EQ(alive, 0) << "stopping frees the parent and the child it awaited";
}

TEST_F(Routines, WaitUntilChecksEachFrame) {
  bool open = false;
  auto r = [](std::vector<std::string>& out, bool& flag) -> Routine {
    // The inner lambda refers to the caller's open through flag, so a change made between frames
    // is seen at the next check.
    co_await eng::WaitUntil{[&flag] { return flag; }};
    out.push_back("open");
  };
  (void)owner->startRoutine(r(trace, open));
  world.runFrames(5, 0.02);
  EXPECT_TRUE(trace.empty());
  open = true;
  world.runFrames(1, 0.02);
  EXPECT_EQ(trace.size(), 1u);
}

TEST_F(Routines, ANamedConditionOwningHeapStateIsReleasedOnce) {
  auto shared = std::make_shared<int>(0);
  auto r = [](std::shared_ptr<int> p) -> Routine {
    // The condition owns a share of the heap value and is a named local, so it stays in the frame
    // until the coroutine ends, next to any copy the await makes.
    eng::WaitUntil ready{[p] { return *p > 0; }};
    co_await ready;
    eng::WaitWhile busy{[p] { return *p < 2; }};
    co_await busy;
  };
  (void)owner->startRoutine(r(shared));
  world.runFrames(2, 0.02);
  EXPECT_EQ(world.routineCount(), 1u);
  *shared = 1;
  // A value of 1 satisfies the first wait but keeps the second going, since 1 < 2. Setting it to 2
  // lets the routine finish.
  world.runFrames(1, 0.02);
  *shared = 2;
  world.runFrames(1, 0.02);
  EXPECT_EQ(world.routineCount(), 0u);
  EXPECT_EQ(shared.use_count(), 1) << "every copy the routine made is gone, and only once";
}

TEST_F(Routines, RoutineThatStopsItselfIsReleasedSafely) {
  eng::RoutineHandle self;
  auto r = [](eng::Component* c, eng::RoutineHandle* h, std::vector<std::string>& out) -> Routine {
    // This wait also lets startRoutine return and fill in self before the routine reads the handle
    // through h.
    co_await NextFrame{};
    c->stopRoutine(*h);
    out.push_back("after-stop");  // runs on to the next wait, then the frame is released
    co_await NextFrame{};
    out.push_back("never");
  };
  self = owner->startRoutine(r(owner, &self, trace));
  // Three frames are enough to reach the second mark, so its absence shows that the stop took
  // effect.
  world.runFrames(3, 0.02);
  EXPECT_EQ(trace, (std::vector<std::string>{"after-stop"}));
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Routines, DelayedCallByNameAndCancel) {
  owner->invoke("Bump", 0.5f);
  owner->invoke("Bump", 1.0f);
  // At 0.6 s the call due at 0.5 s has run and the one due at 1.0 s is still pending, so the
  // cancel has something to remove.
  world.runFor(0.6);
  EXPECT_EQ(owner->counter, 1);
  EXPECT_TRUE(owner->isInvoking("Bump"));
  owner->cancelInvoke("Bump");
  world.runFor(1.0);
  EXPECT_EQ(owner->counter, 1);
  eng::LogCapture log;
  owner->invoke("NoSuchMethod", 0.1f);
  // No frame has run since the call, so an unknown name is reported by invoke itself and not when
  // the delay ends.
  EXPECT_TRUE(log.contains("NoSuchMethod"));
}

TEST_F(Routines, DelayedCallByMemberPointerAndCancel) {
  owner->invoke(&test::Recorder::Bump, 0.5f);
  owner->invoke(&test::Recorder::Bump, 1.0f);
  world.runFor(0.6);
  EXPECT_EQ(owner->counter, 1);
  EXPECT_TRUE(owner->isInvoking("Bump")) << "the same call as by its registered name";
  // Cancelling by pointer must also clear the name that isInvoking looks up, as the last check
  // shows.
  owner->cancelInvoke(&test::Recorder::Bump);
  world.runFor(1.0);
  EXPECT_EQ(owner->counter, 1);
  EXPECT_FALSE(owner->isInvoking("Bump"));
}

}  // namespace
