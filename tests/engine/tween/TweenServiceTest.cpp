/*
 * Drives the tween service through whole frames and checks when tweens start, move, end and call
 * back. The tests cover the game and real clocks, delays, the ways to end a tween early, targets
 * destroyed part-way, and callbacks that change the service during its own pass. Most use the
 * fixture's world and its 0.125 s frames, so a 1 s tween takes eight of them. Tests that need a
 * clock starting at zero or a repeatable run build a separate world.
 */
#include "engine/tween/TweenService.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TweenFixture.h"

namespace {

using eng::Ease;
using eng::TweenHandle;
using eng::Vector3;
using test::kFrame;

// Has the same name as the class under test, so the service itself is written eng::TweenService in
// this file.
class TweenService : public test::TweenFixture {};

TEST_F(TweenService, GameTimeTweenStandsStillAtTimeScaleZeroWhileRealTimeOneFinishes) {
  auto* other = world.createObject("Other");
  auto game = tweens.moveLocal(*obj, {4, 0, 0}, 1.0f);
  auto real = tweens.moveLocal(*other, {4, 0, 0}, 1.0f).realTime();
  world.time().timeScale = 0;
  // Eight frames are 1 s of unscaled time, enough for the real-time tween, while the game clock
  // gains nothing.
  frames(8);
  EXPECT_EQ(x(), 0.0f);
  EXPECT_TRUE(game.isActive());
  EXPECT_EQ(other->transform().localPosition(), (Vector3{4, 0, 0}));
  EXPECT_FALSE(real.isActive());

  world.time().timeScale = 1;
  // The game tween still needs its whole second: seven frames give 0.875 s and the eighth ends it.
  // Time spent at scale zero must not count.
  frames(7);
  EXPECT_TRUE(game.isActive());
  frames(1);
  EXPECT_EQ(x(), 4.0f);
  EXPECT_FALSE(game.isActive());
}

TEST_F(TweenService, HalfTimeScaleHalvesGameTimeTweens) {
  auto t = tweens.moveLocal(*obj, {4, 0, 0}, 1.0f).setEase(Ease::Linear);
  world.time().timeScale = 0.5f;
  // Eight frames at half scale are 0.5 s of game time, so the move from 0 to 4 stands at 2.
  frames(8);
  EXPECT_FLOAT_EQ(x(), 2.0f);
  frames(8);
  EXPECT_FALSE(t.isActive());
}

// Each way of ending a tween half-way through a 0 -> 10 linear move.
struct EndCase {
  const char* name;
  std::function<void(eng::TweenService&, TweenHandle, eng::GameObject*)> end;
  // Whether this way of ending should run onComplete and jump to the end value, or leave the
  // object where it was.
  bool completes;
};

TEST_F(TweenService, KillFreezesWithoutCallbackUnlessAskedToComplete) {
  const EndCase cases[] = {
      {"kill", [](auto& s, TweenHandle h, auto*) { EXPECT_TRUE(s.kill(h)); }, false},
      {"kill(complete)", [](auto& s, TweenHandle h, auto*) { EXPECT_TRUE(s.kill(h, true)); }, true},
      {"complete", [](auto& s, TweenHandle h, auto*) { EXPECT_TRUE(s.complete(h)); }, true},
      {"killTweensOf", [](auto& s, TweenHandle, auto* o) { EXPECT_EQ(s.killTweensOf(o), 1); }, false},
      {"killTweensOf(complete)", [](auto& s, TweenHandle, auto* o) { EXPECT_EQ(s.killTweensOf(o, true), 1); }, true},
      {"killAll", [](auto& s, TweenHandle, auto*) { EXPECT_EQ(s.killAll(), 1); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one object, so the move has to start from the origin again.
    obj->transform().setLocalPosition({});
    int completed = 0;
    auto t = tweens.moveLocal(*obj, {10, 0, 0}, 1.0f).setEase(Ease::Linear).onComplete([&] { ++completed; });
    frames(4);
    ASSERT_EQ(x(), 5.0f);
    c.end(tweens, t, obj);
    EXPECT_FALSE(t.isActive());
    // Enough time to reach 10 if the tween were still running, so a kill that only marked the
    // handle would show up here.
    frames(8);
    EXPECT_EQ(completed, c.completes ? 1 : 0);
    EXPECT_EQ(x(), c.completes ? 10.0f : 5.0f);
    EXPECT_FALSE(tweens.kill(t)) << "a stale handle is ignored";
  }
}

TEST_F(TweenService, StartRunsWhenTheDelayEndsAndBeforeComplete) {
  struct Case {
    bool realTime;
    float timeScale;
    // On the game clock both times stretch with the scale: at 0.5 the 0.5 s delay takes 1.0 s and
    // the 1 s move another 2.0 s, ending at 3.0. The real-time rows give the same times at scale 0
    // and scale 2.
    double startAt, completeAt;  // unscaled seconds
  };
  const Case cases[] = {
      {false, 1.0f, 0.5, 1.5},
      {false, 0.5f, 1.0, 3.0},
      {true, 0.0f, 0.5, 1.5},
      {true, 2.0f, 0.5, 1.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "realTime " << c.realTime << " scale " << c.timeScale);
    // A new world per case starts its clock at zero, so the stamps can be compared with absolute
    // times.
    eng::World w;
    auto& s = w.addService(std::make_unique<eng::TweenService>());
    auto* o = w.createObject("O");
    w.time().timeScale = c.timeScale;
    std::vector<std::string> trace;
    // A value the object does not take, so the check after the run fails if onStart did not run.
    Vector3 atStart{-1, -1, -1};
    auto stamp = [&](const char* what) { trace.push_back(what + std::string("@") + std::to_string(w.time().unscaledTime)); };
    s.moveLocal(*o, {1, 0, 0}, 1.0f)
        .setDelay(0.5f)
        .setUpdate(c.realTime)
        .onStart([&] {
          stamp("start");
          atStart = o->transform().localPosition();
        })
        .onComplete([&] { stamp("complete"); });
    // Forty frames are 5 s, past the slowest case at 3.0 s, so a second call of either callback
    // would also land in the trace.
    w.runFrames(40, kFrame);
    EXPECT_EQ(trace, (std::vector<std::string>{"start@" + std::to_string(c.startAt),
                                               "complete@" + std::to_string(c.completeAt)}));
    EXPECT_EQ(atStart, Vector3{}) << "onStart sees the start value";
  }
}

TEST_F(TweenService, StartValueIsTakenWhenTheDelayEnds) {
  tweens.moveLocal(*obj, {10, 0, 0}, 1.0f).setDelay(0.5f).setEase(Ease::Linear);
  frames(2);
  obj->transform().setLocalPosition({6, 0, 0});  // moved by someone else during the delay
  // Two frames finish the delay and four cover half the move, giving 6 + (10 - 6) * 0.5 = 8. A
  // start value taken at creation would give 5.
  frames(2 + 4);
  EXPECT_FLOAT_EQ(x(), 8.0f);
}

TEST_F(TweenService, DelayedCallFiresOnItsOwnClock) {
  std::vector<std::string> calls;
  tweens.delayedCall(0.5f, [&] { calls.push_back("game"); });
  tweens.delayedCall(0.5f, [&] { calls.push_back("real"); }).realTime();
  world.time().timeScale = 0;
  // Three frames are 0.375 s, short of the 0.5 s delay on either clock.
  frames(3);
  EXPECT_TRUE(calls.empty());
  frames(1);
  EXPECT_EQ(calls, std::vector<std::string>{"real"});
  world.time().timeScale = 1;
  // The game call needs four frames of its own, since the earlier ones passed at scale zero.
  frames(4);
  EXPECT_EQ(calls, (std::vector<std::string>{"real", "game"}));
}

// A component to use as a target, so a test can destroy it without destroying the object that
// carries it.
class Holder : public eng::Component {
 public:
  float value = 0;
};

// Each kind of tween whose target dies part-way: no callback, no more writes, no crash.
TEST_F(TweenService, TweensDieSilentlyWithTheirTarget) {
  // Registers the type before the cases below add it to an object.
  eng::TypeRegistry::instance().add<Holder>("TweenTestHolder");
  // Carries the object to destroy along with the tween, because in some cases that is the
  // component and not the GameObject.
  struct Made {
    eng::Tween tween;
    eng::Object* target;
  };
  struct Case {
    const char* name;
    std::function<Made(eng::TweenService&, eng::GameObject&, int& writes)> make;
  };
  const Case cases[] = {
      {"move", [](auto& s, auto& o, int&) { return Made{s.moveLocal(o, {1, 0, 0}, 1.0f), &o}; }},
      {"shake", [](auto& s, auto& o, int&) { return Made{s.shakeScale(o, 1.0f, 0.5f), &o}; }},
      {"float on a component",
       [](auto& s, auto& o, int& writes) {
         auto* h = o.template addComponent<Holder>();
         // The setter holds a raw pointer: it must never run once the component is gone.
         auto t = s.floatTo([h] { return h->value; }, [h, &writes](float v) { h->value = v, ++writes; }, 1.0f, 1.0f)
                      .setTarget(h);
         return Made{t, h};
       }},
      {"typed text on a widget",
       [](auto& s, auto& o, int& writes) {
         auto* h = o.template addComponent<Holder>();
         // No setTarget() here: the widget passed as the first argument is already the target.
         auto t = s.typeText(
             h, "<b>hello</b>", [h, &writes](const std::string& text) { h->value = float(text.size()), ++writes; },
             1.0f);
         return Made{t, h};
       }},
      {"delayed call with a target",
       [](auto& s, auto& o, int& writes) { return Made{s.delayedCall(0.75f, [&writes] { ++writes; }).setTarget(&o), &o}; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* o = world.createObject("Doomed");
    int writes = 0, completed = 0;
    Made made = c.make(tweens, *o, writes);
    // Added here and not in each case, so every kind is checked for a silent end in the same way.
    made.tween.onComplete([&] { ++completed; });
    frames(2);
    // Some kinds have written by now and the delayed call has not, so the check compares with this
    // count and not with zero.
    const int writesBefore = writes;
    world.destroy(made.target);
    // Brings the total to 1.5 s, past the end of every tween above, including the delayed call at
    // 0.75 s. A surviving tween would have written or completed by then.
    frames(10);
    EXPECT_FALSE(made.tween.isActive());
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens.activeCount(), 0);
  }
}

// Callbacks that start, kill and complete tweens (their own included) while the service is
// in the middle of its pass.
TEST_F(TweenService, CallbacksMayStartAndKillTweensDuringTheUpdate) {
  auto* b = world.createObject("B");
  auto* c = world.createObject("C");
  std::vector<std::string> trace;
  // The handles are declared ahead of the tweens because the callbacks capture them by reference
  // and read them only when they run.
  std::vector<TweenHandle> burst;
  TweenHandle madeInCallback, selfKiller, second;

  // Created before the move of B, so its callback runs while B is still waiting for its turn in
  // the same pass.
  eng::Tween first = tweens.moveLocal(*obj, {1, 0, 0}, 0.25f);
  second = tweens.moveLocal(*b, {8, 0, 0}, 1.0f).setEase(Ease::Linear).onComplete([&] { trace.push_back("B done"); });
  eng::Tween completedByOther = tweens.delayedCall(5.0f, [&] { trace.push_back("D done"); });
  // Attached once second and completedByOther exist, as the callback uses both. It ends one tween,
  // completes another and creates more, all from inside the pass.
  first.onComplete([&] {
    trace.push_back("A done");
    EXPECT_FALSE(tweens.kill(first));      // already ending: nothing to do
    EXPECT_TRUE(tweens.kill(second));      // later in this pass: must not move again
    EXPECT_TRUE(tweens.complete(completedByOther));
    madeInCallback = tweens.moveLocal(*c, {2, 0, 0}, 0.25f).onComplete([&] { trace.push_back("C done"); });
    // The delays cycle through 0, 0.125 and 0.25 s, a hundred calls each, so all of them are due
    // within the two frames run later.
    for (int i = 0; i < 300; ++i)  // grows the pool while the pass holds records
      burst.push_back(tweens.delayedCall(0.125f * float(i % 3), [&trace] { trace.push_back("burst"); }));
  });
  // Kills itself as it starts, so it must neither move C nor report completion. C has to be still
  // at 0 when the new tween takes it over.
  selfKiller = tweens.moveLocal(*c, {-5, 0, 0}, 1.0f).onStart([&] {
    trace.push_back("E start");
    EXPECT_TRUE(tweens.kill(selfKiller));
  }).onComplete([&] { trace.push_back("E done"); });

  frames(2);  // A ends at the end of frame 2
  // E starts and dies in frame 1. In frame 2 "D done" follows "A done" because complete() runs D's
  // callback at once, inside A's.
  EXPECT_EQ(trace, (std::vector<std::string>{"E start", "A done", "D done"}));
  const float bAtKill = b->transform().localPosition().x;
  // One frame of the move from 0 to 8 is 8 * 0.125 = 1. A second step before the kill took effect
  // would give 2.
  EXPECT_FLOAT_EQ(bAtKill, 1.0f);  // B moved in frame 1 only
  EXPECT_TRUE(tweens.isActive(madeInCallback));
  EXPECT_EQ(c->transform().localPosition().x, 0.0f) << "a tween made in a callback first moves next frame";

  frames(2);
  EXPECT_EQ(b->transform().localPosition().x, bAtKill);
  EXPECT_EQ(c->transform().localPosition().x, 2.0f);
  EXPECT_FALSE(tweens.isActive(madeInCallback));
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "burst"), 300);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "C done"), 1);
  // Killed tweens must stay silent, even after the frames in which they could have been processed
  // again.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "B done") + std::count(trace.begin(), trace.end(), "E done"), 0);
  EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenService, CompletingItselfFromOnStartStillRunsEachCallbackOnce) {
  std::vector<std::string> trace;
  TweenHandle self;
  // The handle is assigned before any frame runs, so the callback finds it filled in when it
  // completes its own tween.
  self = tweens.moveLocal(*obj, {3, 0, 0}, 1.0f)
             .onStart([&] {
               trace.push_back("start");
               EXPECT_TRUE(tweens.complete(self));
             })
             .onComplete([&] { trace.push_back("complete"); });
  // The extra frames would expose a second onComplete or a later write from the pass that was
  // interrupted.
  frames(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"start", "complete"}));
  EXPECT_EQ(x(), 3.0f);
}

TEST_F(TweenService, CompleteBeforeTheStartRunsStartThenComplete) {
  std::vector<std::string> trace;
  auto t = tweens.moveLocal(*obj, {3, 0, 0}, 1.0f)
               .setDelay(10)
               .onStart([&] { trace.push_back("start"); })
               .onComplete([&] { trace.push_back("complete"); });
  // The 10 s delay has not passed and no frame runs, so both callbacks and the final position come
  // from this call alone.
  EXPECT_TRUE(t.complete());
  EXPECT_EQ(trace, (std::vector<std::string>{"start", "complete"}));
  EXPECT_EQ(x(), 3.0f);
  // The tween has ended, so a second call has nothing to act on and must report that.
  EXPECT_FALSE(t.complete());
}

TEST_F(TweenService, StaleHandlesNeverReachALaterTweenInTheSameSlot) {
  auto old = tweens.moveLocal(*obj, {1, 0, 0}, 1.0f);
  TweenHandle oldHandle = old;
  old.kill();
  // Without this frame the slot would still be taken and the next tween would get a different
  // index, leaving nothing to test.
  frames(1);  // the pass frees the slot
  auto fresh = tweens.moveLocal(*obj, {2, 0, 0}, 1.0f);
  // With equal indices, the checks below pass only if a handle is matched on more than its index.
  EXPECT_EQ(fresh.handle().index, oldHandle.index) << "the slot is reused";
  EXPECT_FALSE(tweens.isActive(oldHandle));
  EXPECT_FALSE(tweens.kill(oldHandle));
  EXPECT_FALSE(tweens.complete(oldHandle));
  // Setters on a stale tween must do nothing. If the delay reached the new tween, it would not
  // arrive in the eight frames below.
  old.setDelay(5).onComplete([] { FAIL() << "reached the new tween"; });
  EXPECT_TRUE(fresh.isActive());
  frames(8);
  EXPECT_EQ(x(), 2.0f);
  EXPECT_FALSE(tweens.isActive(TweenHandle{}));
}

TEST_F(TweenService, KillTweensOfLeavesOtherTargetsAlone) {
  auto* other = world.createObject("Other");
  tweens.moveLocal(*obj, {1, 0, 0}, 1.0f);
  tweens.scaleLocal(*obj, 2.0f, 1.0f);
  auto kept = tweens.moveLocal(*other, {1, 0, 0}, 1.0f);
  int completes = 0;
  // The getter and setter do not mention obj; setTarget() alone ties this tween to it, making it
  // the third one counted.
  tweens.floatTo([] { return 0.0f; }, [](float) {}, 1, 1).setTarget(obj).onComplete([&] { ++completes; });
  // With completion asked for, the scale jumps to 2 and the one callback runs, with no frame
  // needed.
  EXPECT_EQ(tweens.killTweensOf(obj, true), 3);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(obj->transform().localScale(), (Vector3{2, 2, 2}));
  EXPECT_TRUE(kept.isActive());
  // A tween on another object is still active here, and a null target must not match it.
  EXPECT_EQ(tweens.killTweensOf(nullptr), 0);
}

TEST_F(TweenService, SameInputsGiveTheSameValues) {
  // Each run has its own world and service with default settings, so the shake can only repeat if
  // nothing carries over from outside.
  auto run = [](std::vector<Vector3>& out) {
    eng::World w;
    auto& s = w.addService(std::make_unique<eng::TweenService>());
    auto* o = w.createObject("O");
    s.moveLocal(*o, {1, 2, 3}, 0.7f).setEase(Ease::OutBack);
    s.shakeScale(*o, 0.9f, {0.3f, 0.2f, 0.1f}, 12, 60);
    // Twenty frames at 1/60 s are a third of a second, so both tweens are sampled while in motion.
    for (int i = 0; i < 20; ++i) {
      w.runFrames(1, 1.0 / 60.0);
      out.push_back(o->transform().localPosition());
      out.push_back(o->transform().localScale());
    }
  };
  std::vector<Vector3> a, b;
  run(a);
  run(b);
  // Exact comparison of both positions and scales, with no tolerance.
  EXPECT_EQ(a, b);
}

}  // namespace
