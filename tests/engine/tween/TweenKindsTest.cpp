// What each kind of tween writes: end values, overshoot, the shortest turn, shakes, typing.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TypedText.h"

namespace {

using eng::Ease;
using eng::Quaternion;
using eng::Vector3;

class TweenKinds : public test::TweenFixture {};

TEST_F(TweenKinds, OutBackOvershootsMidWayAndEndsExactlyOnTheTarget) {
  float value = 0;
  std::vector<float> seen;
  // The setter writes the variable that the getter reads and also logs each value, so seen holds
  // one entry per frame.
  tweens.floatTo([&] { return value; }, [&](float v) { value = v, seen.push_back(v); }, 1.0f, 1.0f).setEase(Ease::OutBack);
  frames(8);
  ASSERT_EQ(seen.size(), 8u);
  // The last entry is left out because it is the target itself. At 5/8 the curve gives about
  // 1.097, which clears both this bound and the next check.
  EXPECT_GT(*std::max_element(seen.begin(), seen.end() - 1), 1.05f);
  EXPECT_GT(seen[4], 1.0f) << "above the target after 5/8 of the time";
  EXPECT_NE(seen[6], 1.0f);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenKinds, InBackPullsBelowTheStartFirst) {
  float value = 0, lowest = 0;
  tweens.floatTo([&] { return value; }, [&](float v) { value = v, lowest = std::min(lowest, v); }, 1.0f, 1.0f)
      .setEase(Ease::InBack);
  // The third frame, at t = 3/8, gives about -0.097, well under the -0.05 limit.
  frames(8);
  EXPECT_LT(lowest, -0.05f);
  EXPECT_EQ(value, 1.0f);
}

// Every transform tween lands exactly on its target, even through an overshooting ease.
TEST_F(TweenKinds, TransformTweensEndExactlyOnTheirTargets) {
  // Each case pairs the call that starts a tween with a test for its end pose. For shakeScale the
  // target is the scale the object began with, as a shake has to come back to it.
  struct Case {
    const char* name;
    std::function<void(eng::TweenService&, eng::GameObject&)> start;
    std::function<bool(const eng::Transform&)> atTarget;
  };
  const Case cases[] = {
      {"moveLocal", [](auto& s, auto& o) { s.moveLocal(o, {0.3f, -1.7f, 2.9f}, 0.5f).setEase(Ease::OutBack); },
       [](const eng::Transform& t) { return t.localPosition() == Vector3{0.3f, -1.7f, 2.9f}; }},
      // Under a moved and turned parent the world pose is composed, so within rounding.
      {"move", [](auto& s, auto& o) { s.move(o, {4, 5, 6}, 0.5f).setEase(Ease::InBack); },
       [](const eng::Transform& t) { return eng::approxEqual(t.position(), {4, 5, 6}, 1e-5f); }},
      {"scaleLocal", [](auto& s, auto& o) { s.scaleLocal(o, {0.1f, 2.7f, 1.3f}, 0.5f).setEase(Ease::OutBack); },
       [](const eng::Transform& t) { return t.localScale() == Vector3{0.1f, 2.7f, 1.3f}; }},
      {"rotateLocal", [](auto& s, auto& o) { s.rotateLocal(o, {30, 200, -15}, 0.5f).setEase(Ease::OutBack); },
       [](const eng::Transform& t) { return t.localRotation() == Quaternion::euler(30, 200, -15).normalized(); }},
      {"shakeScale", [](auto& s, auto& o) { s.shakeScale(o, 0.5f, 0.4f).setEase(Ease::OutBack); },
       [](const eng::Transform& t) { return t.localScale() == Vector3{1.5f, 1.5f, 1.5f}; }},
  };
  // The parent is both moved and turned, so a world-space move that wrote its target straight into
  // the local position would end in the wrong place.
  auto* parent = world.createObject("Parent");
  parent->transform().setLocalPosition({10, 0, -3});
  parent->transform().setLocalEulerAngles({0, 90, 0});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new child per case keeps the pose left by one tween out of the next.
    auto* o = world.createObject("O", parent);
    o->transform().setLocalPosition({1, 1, 1});
    o->transform().setLocalScale({1.5f, 1.5f, 1.5f});
    o->transform().setLocalEulerAngles({0, 45, 0});
    c.start(tweens, *o);
    // Checking just before the end shows that the object arrives on the fourth frame and was not
    // put there early.
    frames(3);
    EXPECT_FALSE(c.atTarget(o->transform())) << "there after 0.375 of 0.5 s";
    frames(1);
    EXPECT_TRUE(c.atTarget(o->transform()));
  }
}

TEST_F(TweenKinds, RotationTakesTheShortWayRound) {
  // From 350 to 10 is 20 degrees forward through 0, or 340 degrees back through 180. At frame 8
  // the short way has turned 10 degrees and stands at 0.
  obj->transform().setLocalEulerAngles({0, 350, 0});
  tweens.rotateLocal(*obj, {0, 10, 0}, 1.0f).setEase(Ease::Linear);
  for (int i = 1; i <= 16; ++i) {
    frames(1, 1.0 / 16);
    const float yaw = obj->transform().localEulerAngles().y;
    // The signed difference from the start makes the wrap at 360 harmless: a yaw of 5 reads as 15
    // degrees of travel, not -345.
    const float fromStart = eng::mathf::deltaAngle(350, yaw);
    EXPECT_NEAR(fromStart, 20.0f * float(i) / 16.0f, 0.01f) << "frame " << i << " yaw " << yaw;
    if (i == 8) {
      EXPECT_NEAR(eng::mathf::deltaAngle(0, yaw), 0.0f, 0.01f) << "half-way is 0, not 180";
    }
  }
  EXPECT_NEAR(eng::mathf::deltaAngle(0, obj->transform().localEulerAngles().y), 10.0f, 1e-3f);
}

struct ShakeTrace {
  std::vector<Vector3> offsets;  // scale minus the start scale, per frame
  Vector3 end;
};

// Runs one shake of 1 s in a world of its own, so the result depends on the arguments alone. The
// base scale of 2 is subtracted from each sample, leaving just the offset. With 20 shakes over 240
// frames, each shake spans 12 samples.
ShakeTrace shake(std::uint64_t seed, Vector3 strength, bool fadeOut, float randomness = 90) {
  eng::World w;
  auto& s = w.addService(std::make_unique<eng::TweenService>(eng::TweenServiceSettings{seed}));
  auto* o = w.createObject("O");
  o->transform().setLocalScale({2, 2, 2});
  s.shakeScale(*o, 1.0f, strength, 20, randomness, fadeOut).setEase(Ease::Linear);
  ShakeTrace out;
  for (int i = 0; i < 240; ++i) {
    w.runFrames(1, 1.0 / 240);
    out.offsets.push_back(o->transform().localScale() - Vector3{2, 2, 2});
  }
  out.end = o->transform().localScale();
  return out;
}

TEST_F(TweenKinds, ShakeIsSeededBoundedAndReturnsToTheStart) {
  const Vector3 strength{0.4f, 0.2f, 0.1f};
  // Two runs share seed 7 and must agree exactly; the run with seed 8 differs in nothing but the
  // seed and must not match.
  const ShakeTrace a = shake(7, strength, false), again = shake(7, strength, false), other = shake(8, strength, false);
  EXPECT_EQ(a.offsets, again.offsets);
  EXPECT_NE(a.offsets, other.offsets);
  EXPECT_EQ(a.end, (Vector3{2, 2, 2}));
  float peak = 0;
  for (const Vector3& d : a.offsets) {
    // Each axis is held to its own strength, with a little room for rounding.
    EXPECT_LE(std::fabs(d.x), strength.x + 1e-5f);
    EXPECT_LE(std::fabs(d.y), strength.y + 1e-5f);
    EXPECT_LE(std::fabs(d.z), strength.z + 1e-5f);
    peak = std::max(peak, std::fabs(d.x));
  }
  // A shake that never moved would pass the bounds above, so the peak has to show real motion.
  EXPECT_GT(peak, 0.1f);
}

TEST_F(TweenKinds, ShakeStaysOnItsAxesAndReversesEachTimeWithNoRandomness) {
  // Strength on x alone and zero randomness leave a plain back-and-forth whose reversals can be
  // counted.
  const ShakeTrace t = shake(3, {0.5f, 0, 0}, false, 0);
  int flips = 0;
  float last = 0;
  for (const Vector3& d : t.offsets) {
    EXPECT_EQ(d.y, 0.0f);
    EXPECT_EQ(d.z, 0.0f);
    // Samples at exactly zero are skipped and last keeps the most recent non-zero value, so a pass
    // through rest counts as one flip. Twenty alternating shakes have 19 changes of sign between
    // them.
    if (d.x != 0 && last != 0 && (d.x > 0) != (last > 0)) ++flips;
    if (d.x != 0) last = d.x;
  }
  EXPECT_EQ(flips, 19) << "20 shakes in one second, each the reverse of the last";
}

TEST_F(TweenKinds, ShakeFadesOutWhenAsked) {
  // Largest offset length over the frames from `from` up to but not including `to`. It compares
  // squares and takes one root at the end; z is left out because both runs have no strength there.
  auto peakIn = [](const ShakeTrace& t, std::size_t from, std::size_t to) {
    float p = 0;
    for (std::size_t i = from; i < to; ++i) p = std::max(p, t.offsets[i].x * t.offsets[i].x + t.offsets[i].y * t.offsets[i].y);
    return std::sqrt(p);
  };
  const ShakeTrace faded = shake(5, {0.5f, 0.5f, 0}, true), steady = shake(5, {0.5f, 0.5f, 0}, false);
  // Compares the last quarter second with the first. The steady window stops at 220, clear of the
  // final return to the start scale.
  EXPECT_LT(peakIn(faded, 180, 240), 0.5f * peakIn(faded, 0, 60));
  EXPECT_GT(peakIn(steady, 180, 220), 0.8f * peakIn(steady, 0, 60));
}

// True when `shown` is a prefix of `full` that ends inside no tag. A tag is '<', at least one
// byte, then '>', with no '<' in between; any other '<' is text.
::testing::AssertionResult isRichTextPrefix(const std::string& shown, const std::string& full) {
  if (full.compare(0, shown.size(), shown) != 0) return ::testing::AssertionFailure() << "not a prefix: " << shown;
  const auto open = shown.rfind('<');
  // Only the last '<' in shown can belong to a cut tag. For "<col" cut from "<color=red>", the
  // next bracket in full is '>' at index 10, past the 4 bytes shown, so it fails. In "1<2 <b>" the
  // next bracket after the first '<' is another '<', so that one is text.
  if (open != std::string::npos) {
    const auto next = full.find_first_of("<>", open + 1);
    if (next != std::string::npos && full[next] == '>' && next > open + 1 && next >= shown.size())
      return ::testing::AssertionFailure() << "cuts a tag: " << shown;
  }
  return ::testing::AssertionSuccess();
}

TEST_F(TweenKinds, TypedTextNeverShowsAPartialTagAndEndsWithTheWholeString) {
  const std::string full = "<color=red>Ad</color> now";
  std::vector<std::string> shown;
  int completed = 0;
  tweens.typeText(obj, full, [&](const std::string& s) { shown.push_back(s); }, 1.0f)
      .setEase(Ease::Linear)
      .onComplete([&] { ++completed; });
  frames(16, 1.0 / 16);
  for (const auto& s : shown) EXPECT_TRUE(isRichTextPrefix(s, full));
  // Six visible characters give seven strings, the first with no characters but the opening tag
  // already in place. Sixteen frames produce only these seven calls, so the setter is not called
  // again while the text stays the same. The closing tag arrives together with the "d" before it.
  EXPECT_EQ(shown, (std::vector<std::string>{"<color=red>", "<color=red>A", "<color=red>Ad</color>",
                                             "<color=red>Ad</color> ", "<color=red>Ad</color> n",
                                             "<color=red>Ad</color> no", full}));
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenKinds, TypedTextCutsEveryPrefixOfATrickyStringCleanly) {
  // Tags next to each other, a stray '<', multibyte text and an emoji.
  const std::string full = "<b><i>x</i></b> 1<2 caf\xC3\xA9 \xF0\x9F\x98\x80<size=20>!</size>";
  const eng::TypedText text(full);
  std::size_t lastCut = 0;
  // The loop includes length() itself, so both the empty and the full reveal are checked.
  for (int units = 0; units <= text.length(); ++units) {
    const std::string s(text.visible(units));
    EXPECT_TRUE(isRichTextPrefix(s, full)) << units;
    // Showing one more unit may add bytes but must not take any away.
    EXPECT_GE(s.size(), lastCut);
    lastCut = s.size();
    // At full size there is no following byte to inspect. Before that, the byte after the cut must
    // not have the form 10xxxxxx, which marks the inside of a UTF-8 character.
    if (s.size() < full.size()) {
      EXPECT_NE(static_cast<unsigned char>(full[s.size()]) & 0xC0, 0x80u) << "splits a UTF-8 sequence at " << units;
    }
  }
  EXPECT_EQ(std::string(text.visible(text.length())), full);
}

}  // namespace
