/*
 * Checks the easing function at sample points, at both ends of its range and at the extremes of
 * the back curves.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace {

using eng::Ease;

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

TEST(Ease, KnownPoints) {
  const EaseCase cases[] = {
      {Ease::Linear, 0.3f, 0.3f},     {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InOutQuad, 0.5f, 0.5f},
      // The back curves with overshoot 1.70158: -c1 t^2 + c3 t^3 and its mirror.
      {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(eng::evaluateEase(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InBack, Ease::OutBack}) {
    // EXPECT_EQ rather than EXPECT_NEAR, so a rounding remainder at either end fails.
    EXPECT_EQ(eng::evaluateEase(e, 0.0f), 0.0f) << static_cast<int>(e);
    EXPECT_EQ(eng::evaluateEase(e, 1.0f), 1.0f) << static_cast<int>(e);
  }
}

TEST(Ease, BackCurvesLeaveTheUnitRangeByAboutTenPercent) {
  float lowest = 0, highest = 0;
  for (int i = 0; i <= 1000; ++i) {
    // The 0.001 step lands close to both extremes: InBack is lowest near t = 0.42, where -1.70158
    // t^2 + 2.70158 t^3 is about -0.1, and OutBack peaks near 0.58 at about 1.1.
    const float t = static_cast<float>(i) / 1000.0f;
    lowest = std::min(lowest, eng::evaluateEase(Ease::InBack, t));
    highest = std::max(highest, eng::evaluateEase(Ease::OutBack, t));
  }
  EXPECT_NEAR(lowest, -0.1f, 0.005f);
  EXPECT_NEAR(highest, 1.1f, 0.005f);
}

}  // namespace
