/*
 * Checks rotations and the transform hierarchy by arithmetic alone, with no rendering. The
 * quaternion tests turn Euler angles into rotations and back, and pin down the turning direction
 * and the order of the axes. The transform tests each build a small World of their own, then move,
 * reparent, aim or deactivate objects and read the resulting pose or active state. Comparisons of
 * poses allow a small tolerance, since the results are floating point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/math/Quaternion.h"

namespace {

using eng::Quaternion;
using eng::Vector3;

struct EulerCase {
  Vector3 euler;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// EulerCase.
void PrintTo(const EulerCase& c, std::ostream* os) { *os << c.euler.x << "," << c.euler.y << "," << c.euler.z; }

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

// Rotations are compared, not angles, because different triples can mean the same rotation: a yaw
// of -110 reads back as 250, and at a pitch of 90 yaw and roll turn about the same axis.
TEST_P(EulerRoundTrip, EulerAnglesReproduceTheRotation) {
  Quaternion q = Quaternion::euler(GetParam().euler);
  Quaternion back = Quaternion::euler(q.eulerAngles());
  EXPECT_TRUE(eng::approxEqual(q, back, 0.05f)) << q.eulerAngles().x << "," << q.eulerAngles().y << "," << q.eulerAngles().z;
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}}, EulerCase{{0, -110, 0}}, EulerCase{{30, 45, 60}},
                                           EulerCase{{-80, 10, 170}}, EulerCase{{90, 30, 0}}, EulerCase{{0, 0, -90}}),
                         [](const ::testing::TestParamInfo<EulerCase>& i) {
                           // Test names may not hold a minus sign, so it becomes M: {-80, 10, 170}
                           // is named XM80Y10Z170. Fractions are cut off, so cases differing only
                           // there would clash.
                           auto n = [](float v) { return (v < 0 ? "M" : "") + std::to_string(static_cast<int>(std::abs(v))); };
                           return "X" + n(i.param.euler.x) + "Y" + n(i.param.euler.y) + "Z" + n(i.param.euler.z);
                         });

TEST(Quaternion, YawTurnsForwardTowardsRightAndReadsBackInZeroTo360) {
  Quaternion q = Quaternion::euler(0, 90, 0);
  EXPECT_TRUE(eng::approxEqual(q * Vector3::forward(), Vector3::right()));
  EXPECT_NEAR(Quaternion::euler(0, -110, 0).eulerAngles().y, 250.0f, 1e-3f);
  // Z, then X, then Y.
  Quaternion zxy = Quaternion::euler(0, 90, 0) * Quaternion::euler(90, 0, 0) * Quaternion::euler(0, 0, 90);
  // In a quaternion product the rightmost factor acts first.
  EXPECT_TRUE(eng::approxEqual(Quaternion::euler(90, 90, 90), zxy));
}

TEST(Transform, ParentingKeepsOrDropsTheWorldPose) {
  eng::World w;
  auto* parent = w.createObject("P");
  parent->transform().setPosition({10, 0, 0});
  parent->transform().setEulerAngles({0, 90, 0});
  parent->transform().setLocalScale({2, 2, 2});
  auto* child = w.createObject("C");
  child->transform().setPosition({10, 0, 2});

  ASSERT_TRUE(child->transform().setParent(&parent->transform(), true));
  EXPECT_TRUE(eng::approxEqual(child->transform().position(), {10, 0, 2}));
  // The child lies 2 along world +Z from the parent. Yawed by 90, the parent has its own right
  // along world -Z, so that is -2 on its X axis, and its scale of 2 halves it to -1.
  EXPECT_TRUE(eng::approxEqual(child->transform().localPosition(), {-1, 0, 0}));
  EXPECT_TRUE(eng::approxEqual(child->transform().lossyScale(), {1, 1, 1}));

  child->transform().setParent(nullptr, true);
  // Unparented, the child's local position equals its world position, (10, 0, 2). Passing false
  // keeps those numbers as local ones, so the child moves in the world.
  child->transform().setParent(&parent->transform(), false);
  EXPECT_TRUE(eng::approxEqual(child->transform().localPosition(), {10, 0, 2}));
  EXPECT_FALSE(parent->transform().setParent(&child->transform())) << "no cycles";
  EXPECT_EQ(parent->transform().find("C"), &child->transform());
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
  eng::World w;
  auto* g = w.createObject("Eye");
  g->transform().setPosition({1, 2, 3});
  g->transform().lookAt({1, 2, 10});
  EXPECT_TRUE(eng::approxEqual(g->transform().forward(), {0, 0, 1}));
  g->transform().lookAt({5, 2, 3});
  EXPECT_TRUE(eng::approxEqual(g->transform().forward(), {1, 0, 0}));
  EXPECT_TRUE(eng::approxEqual(g->transform().up(), {0, 1, 0}));
  // Here the view direction is parallel to world up, so the two alone cannot fix a sideways axis.
  g->transform().lookAt({1, 10, 3});  // straight up: still a valid rotation
  EXPECT_TRUE(eng::approxEqual(g->transform().forward(), {0, 1, 0}));
}

TEST(Transform, DeactivatingAParentHidesTheSubtree) {
  eng::World w;
  auto* a = w.createObject("A");
  auto* b = w.createObject("B", a);
  a->setActive(false);
  // The child's own flag stays set; only its effective state follows the parent.
  EXPECT_TRUE(b->activeSelf());
  EXPECT_FALSE(b->activeInHierarchy());
  b->transform().setParent(nullptr);
  EXPECT_TRUE(b->activeInHierarchy()) << "leaving an inactive parent activates";
}

}  // namespace
