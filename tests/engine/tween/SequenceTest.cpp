/*
 * Plays sequences of moves, scales, intervals and callbacks on a single timeline and compares the
 * object's pose and a log of stamped callbacks with what that timeline predicts. The callbacks
 * made by mark() append to the shared trace, and at() builds the matching expected entry. Frames
 * are 0.125 s unless a test passes another step, so expected times can be counted in frames.
 */
#include "engine/tween/Sequence.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TweenFixture.h"

namespace {

using eng::Ease;
using eng::Vector3;

class Sequences : public test::TweenFixture {
 protected:
  // Records "<what>@<game time>".
  std::function<void()> mark(std::string what) {
    // The clock is read when the callback runs, not when it is made. at() formats with
    // std::to_string too, so the strings can match exactly.
    return [this, what] { trace.push_back(what + "@" + std::to_string(world.time().time)); };
  }
  static std::string at(const char* what, double t) { return what + std::string("@") + std::to_string(t); }
  float scaleX() const { return obj->transform().localScale().x; }

  // 0 -> 1 in 0.5 s, then 1 -> 3 in 0.5 s with a scale to 2 alongside, and two callbacks.
  eng::Sequence twoMoves() {
    // append() puts the moves at 0 to 0.5 and 0.5 to 1.0, and join() runs the scale beside the
    // second. The callback at 0.25 is added after the later parts but still has to fire before
    // them.
    auto seq = tweens.sequence();
    seq.append(tweens.moveLocal(*obj, {1, 0, 0}, 0.5f).setEase(Ease::Linear).onComplete(mark("first done")))
        .append(tweens.moveLocal(*obj, {3, 0, 0}, 0.5f).setEase(Ease::Linear).onStart(mark("second start")))
        .join(tweens.scaleLocal(*obj, 2.0f, 0.5f).setEase(Ease::Linear))
        .insertCallback(0.25f, mark("callback"))
        .appendCallback(mark("end callback"))
        .onStart(mark("start"))
        .onComplete(mark("done"));
    return seq;
  }

  std::vector<std::string> trace;
};

TEST_F(Sequences, PlaysItsTimelineInOrderAndChainsStartValues) {
  auto seq = twoMoves();
  EXPECT_FLOAT_EQ(seq.duration(), 1.0f);
  frames(2);
  EXPECT_FLOAT_EQ(x(), 0.5f);
  frames(2);
  EXPECT_EQ(x(), 1.0f);
  EXPECT_EQ(scaleX(), 1.0f);
  // Now at 0.75 s, half-way through the second half: x is 1 + (3 - 1) * 0.5 = 2 and the scale is 1
  // + (2 - 1) * 0.5 = 1.5.
  frames(2);
  EXPECT_FLOAT_EQ(x(), 2.0f) << "the second move starts from where the first ended";
  EXPECT_FLOAT_EQ(scaleX(), 1.5f);
  EXPECT_TRUE(seq.isActive());
  frames(2);
  EXPECT_EQ(x(), 3.0f);
  EXPECT_EQ(scaleX(), 2.0f);
  EXPECT_FALSE(seq.isActive());
  EXPECT_EQ(trace, (std::vector<std::string>{at("start", 0.125), at("callback", 0.25), at("first done", 0.5),
                                             at("second start", 0.5), at("end callback", 1.0), at("done", 1.0)}));
  EXPECT_EQ(tweens.activeCount(), 0);
}

// What a frame (or complete()) skips over still happens in timeline order.
TEST_F(Sequences, LongStepsKeepTimelineOrder) {
  const std::vector<std::string> order{"start", "callback", "first done", "second start", "end callback", "done"};
  struct Case {
    const char* name;
    std::function<void(eng::Sequence&)> run;
  };
  const Case cases[] = {
      {"complete after one frame",
       [this](eng::Sequence& seq) {
         frames(1);
         EXPECT_TRUE(seq.complete());
       }},
      {"complete before it starts", [](eng::Sequence& seq) { EXPECT_TRUE(seq.complete()); }},
      {"frames of 0.3 s", [this](eng::Sequence&) { frames(4, 0.3); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one object, so its pose and the trace go back to the start values first.
    obj->transform().setLocalPosition({});
    obj->transform().setLocalScale({1, 1, 1});
    trace.clear();
    auto seq = twoMoves();
    // Four frames of 0.3 s reach 1.2 s: the first passes the callback at 0.25, the second passes
    // the join at 0.5, and the fourth passes the end.
    c.run(seq);
    EXPECT_FALSE(seq.isActive());
    EXPECT_EQ(x(), 3.0f);
    EXPECT_EQ(scaleX(), 2.0f);
    std::vector<std::string> names;
    // Drops the time stamp, which differs between the cases; only the order is compared.
    for (auto& t : trace) names.push_back(t.substr(0, t.find('@')));
    EXPECT_EQ(names, order);
    frames(8);
    EXPECT_EQ(trace.size(), order.size()) << "nothing runs twice";
  }
}

TEST_F(Sequences, KillStopsEverythingItHolds) {
  eng::TweenHandle inner;
  auto seq = tweens.sequence();
  // The assignment keeps a handle to the part while passing it on to append(), so the test can ask
  // about the part by itself.
  seq.append(inner = tweens.moveLocal(*obj, {4, 0, 0}, 1.0f).setEase(Ease::Linear).onComplete(mark("inner done")))
      .onComplete(mark("done"));
  frames(4);
  EXPECT_TRUE(tweens.isActive(inner));
  EXPECT_TRUE(seq.kill());
  EXPECT_FALSE(tweens.isActive(inner));
  frames(8);
  EXPECT_EQ(x(), 2.0f);
  EXPECT_TRUE(trace.empty());
}

TEST_F(Sequences, APartWhoseTargetDiesIsSkippedAndTheRestPlaysOn) {
  auto* doomed = world.createObject("Doomed");
  auto seq = tweens.sequence();
  seq.append(tweens.moveLocal(*doomed, {1, 0, 0}, 0.5f).onComplete(mark("doomed done")))
      .join(tweens.moveLocal(*obj, {2, 0, 0}, 1.0f))
      .onComplete(mark("done"));
  // At 0.25 s the doomed move is only half done, so its callback has not run.
  frames(2);
  world.destroy(doomed);
  frames(6);
  EXPECT_EQ(x(), 2.0f);
  // The end stays at 1.0 s, as the joined move sets the length.
  EXPECT_EQ(trace, std::vector<std::string>{at("done", 1.0)});
}

TEST_F(Sequences, DelayRealTimeAndNestingApplyToTheWholeTimeline) {
  auto inner = tweens.sequence();
  inner.append(tweens.moveLocal(*obj, {1, 0, 0}, 0.25f)).appendInterval(0.25f);
  auto outer = tweens.sequence();
  outer.append(inner)
      .insert(0.75f, tweens.scaleLocal(*obj, 3.0f, 0.25f).setDelay(0.25f))  // 0.75 + 0.25 + 0.25
      .setDelay(0.5f)
      .realTime()
      .onComplete([this] { trace.push_back("done@" + std::to_string(world.time().unscaledTime)); });
  EXPECT_FLOAT_EQ(inner.duration(), 0.5f);
  EXPECT_FLOAT_EQ(outer.duration(), 1.25f);
  world.time().timeScale = 0;  // the sequence runs on real time; its parts follow it
  // Four frames use up the 0.5 s delay and four more reach 0.5 on the timeline. The scale starts
  // at 0.75 + 0.25 = 1.0, so it has not moved yet.
  frames(4 + 4);
  EXPECT_EQ(x(), 1.0f);
  EXPECT_EQ(scaleX(), 1.0f);
  // Fourteen frames make 1.75 s, which is the 0.5 s delay plus the 1.25 s duration.
  frames(6);
  EXPECT_EQ(scaleX(), 3.0f);
  EXPECT_EQ(trace, std::vector<std::string>{"done@" + std::to_string(1.75)});
}

}  // namespace
