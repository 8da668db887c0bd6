/*
 * Checks swept capsules and spheres and the penetration query of PhysicsWorld against contact
 * positions worked out by hand. Most sweeps run along +x towards a wall whose near face is at x =
 * 2.9, so the expected travel is that face minus the shape's radius. Sweeps may stop slightly
 * early but must not end past exact contact, which is why a loose two-sided check is paired with a
 * tight upper bound. The penetration tests place a capsule already inside geometry and check the
 * direction and depth that would push it out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace eng {
namespace {

// The height includes both round caps: a capsule centred at y has its bottom at y - 0.9, and its
// core segment runs 0.5 up and down from the centre.
constexpr float kRadius = 0.4f;
constexpr float kHeight = 1.8f;
// Bullet's conservative advancement stops the shape up to about a millimetre short.
constexpr float kSweepTolerance = 2e-3f;

// Leaves the shape at its default and spans y from -1 to 3 and z from -2 to 2, the same face that
// wallMesh covers.
ColliderSettings wallBox() {
  ColliderSettings s;
  s.halfExtents = {0.1f, 2, 2};
  s.pose.position = {3, 1, 0};  // face towards the caster at x = 2.9
  return s;
}

// Two triangles without thickness in the plane x = 2.9, so a sweep has to give the same answer as
// for the box.
ColliderSettings wallMesh() {
  ColliderSettings s;
  s.shape = ColliderShape::Mesh;
  s.vertices = {{2.9f, -1, -2}, {2.9f, 3, -2}, {2.9f, 3, 2}, {2.9f, -1, 2}};
  s.indices = {0, 1, 2, 0, 2, 3};
  return s;
}

TEST(PhysicsWorldSweep, CapsuleStopsAtAWall) {
  struct Case {
    const char* name;
    ColliderSettings wall;
  };
  ColliderSettings turnedBox = wallBox();
  // The thin side is on local z here; the 90 degree turn about Y lays it along world x, so the box
  // fills the same space as wallBox.
  turnedBox.halfExtents = {2, 2, 0.1f};
  turnedBox.pose.rotation = Quaternion::euler(0, 90, 0);
  const Case cases[] = {{"box", wallBox()}, {"rotated box", turnedBox}, {"mesh", wallMesh()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    ColliderId wall = w.createCollider(c.wall).value();
    auto hit = w.sweepCapsule({0, 1, 0}, {5, 1, 0}, kRadius, kHeight);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wall);
    // The capsule's side touches when its centre is at 2.9 - 0.4 = 2.5, halfway along the 5 m
    // sweep.
    EXPECT_NEAR(hit->distance, 2.5f, kSweepTolerance);
    EXPECT_LE(hit->distance, 2.5f + 1e-5f) << "never ends inside the wall";
    // A fraction is a distance divided by the sweep length of 5, so its tolerance shrinks by the
    // same factor.
    EXPECT_NEAR(hit->fraction, 0.5f, kSweepTolerance / 5);
    EXPECT_TRUE(approxEqual(hit->normal, {-1, 0, 0}, 1e-3f));
    EXPECT_NEAR(hit->point.x, 2.9f, kSweepTolerance);

    // Ending at x = 2.4 leaves the capsule's side at 2.8, 0.1 short of the face.
    EXPECT_FALSE(w.sweepCapsule({0, 1, 0}, {2.4f, 1, 0}, kRadius, kHeight)) << "stops short";
    // The filter's last argument excludes one collider, and with the only wall ignored nothing is
    // left to hit.
    EXPECT_FALSE(w.sweepCapsule({0, 1, 0}, {5, 1, 0}, kRadius, kHeight, QueryFilter(kAllLayers, TriggerQuery::Ignore, wall)));
    // A 10 fps step of 50 m/s would jump the wall whole; the sweep still stops at it.
    hit = w.sweepCapsule({0, 1, 0}, {8, 1, 0}, kRadius, kHeight);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.5f, kSweepTolerance);
  }
}

TEST(PhysicsWorldSweep, TouchingWallStopsMovesIntoItNotAwayOrAlong) {
  PhysicsWorld w;
  w.createCollider(wallBox()).value();
  // With the centre at 2.5 the capsule's side lies exactly on the face at 2.9.
  Vector3 touching{2.5f, 1, 0};
  auto into = w.sweepCapsule(touching, {3.5f, 1, 0}, kRadius, kHeight);
  ASSERT_TRUE(into);
  EXPECT_NEAR(into->fraction, 0.0f, 1e-3f);
  // Backing off by 1 mm takes the start out of contact, so only the direction of the move decides.
  // Neither the retreat nor the slide along z closes that gap.
  EXPECT_FALSE(w.sweepCapsule(touching - Vector3{0.001f, 0, 0}, {0, 1, 0}, kRadius, kHeight));
  EXPECT_FALSE(w.sweepCapsule(touching - Vector3{0.001f, 0, 0}, {2.499f, 1, 1}, kRadius, kHeight)) << "sliding";
}

TEST(PhysicsWorldSweep, GrazingAnEdgeStopsWithinToleranceOfExactContact) {
  PhysicsWorld w;
  w.createCollider(wallBox()).value();  // vertical edge at x = 2.9, z = 2
  // How far the sphere's path lies beyond the edge in z; 0.39 is just under the radius of 0.4, so
  // it barely clips the corner.
  for (float offset : {0.0f, 0.1f, 0.2f, 0.3f, 0.39f}) {
    SCOPED_TRACE(offset);
    auto hit = w.sweepSphere({0, 1, 2 + offset}, {5, 1, 2 + offset}, kRadius);
    ASSERT_TRUE(hit);
    // At contact the radius is the hypotenuse between the sphere's centre and the edge. For an
    // offset of 0.3 the x leg is sqrt(0.16 - 0.09) = 0.265, so the sphere stops at about 2.635.
    float exact = 2.9f - std::sqrt(kRadius * kRadius - offset * offset);
    EXPECT_NEAR(hit->distance, exact, kSweepTolerance);
    EXPECT_LE(hit->distance, exact + 1e-5f);
  }
  EXPECT_FALSE(w.sweepSphere({0, 1, 2.41f}, {5, 1, 2.41f}, kRadius));
}

TEST(PhysicsWorldSweep, SphereSweepPicksTheFirstOfSeveralAndSkipsTriggers) {
  PhysicsWorld w;
  ColliderSettings near = wallBox();
  near.pose.position = {3, 1, 0};
  ColliderSettings far = wallBox();
  far.pose.position = {6, 1, 0};
  ColliderSettings trigger = wallBox();
  trigger.pose.position = {1, 1, 0};
  trigger.isTrigger = true;
  // The far wall is created before the near one, so returning the first collider created would
  // give the wrong answer.
  ColliderId farId = w.createCollider(far).value();
  ColliderId nearId = w.createCollider(near).value();
  ColliderId triggerId = w.createCollider(trigger).value();
  auto hit = w.sweepSphere({0, 1, 0}, {10, 1, 0}, 0.5f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, nearId);
  // Near face at 2.9 minus the radius of 0.5.
  EXPECT_NEAR(hit->distance, 2.4f, kSweepTolerance);
  hit = w.sweepSphere({0, 1, 0}, {10, 1, 0}, 0.5f, QueryFilter(kAllLayers, TriggerQuery::Collide));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, triggerId);
  w.setEnabled(nearId, false);
  hit = w.sweepSphere({0, 1, 0}, {10, 1, 0}, 0.5f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, farId);
}

TEST(PhysicsWorldPenetration, PushesTheCapsuleOutOfFloorsAndWalls) {
  PhysicsWorld w;
  ColliderSettings floor;
  floor.halfExtents = {10, 0.5f, 10};
  floor.pose.position = {0, -0.5f, 0};  // top at y = 0
  ColliderId floorId = w.createCollider(floor).value();
  ColliderId wall = w.createCollider(wallBox()).value();

  std::vector<Penetration> out;
  // Capsule bottom at y = -0.1 and its side 0.05 into the wall.
  ASSERT_EQ(w.computePenetration({2.55f, 0.8f, 0}, kRadius, kHeight, out), 2u);
  // The floor was created first and is also the deeper contact of the two.
  EXPECT_EQ(out[0].collider, floorId);
  EXPECT_TRUE(approxEqual(out[0].normal, {0, 1, 0}, 1e-4f));
  EXPECT_NEAR(out[0].depth, 0.1f, 1e-4f);
  EXPECT_EQ(out[1].collider, wall);
  EXPECT_TRUE(approxEqual(out[1].normal, {-1, 0, 0}, 1e-4f));
  EXPECT_NEAR(out[1].depth, 0.05f, 1e-4f);

  // Core segment inside the floor: out through the top face, the nearest.
  ASSERT_EQ(w.computePenetration({0, -0.3f, 0}, kRadius, kHeight, out), 1u);
  // The core segment runs from y = -0.8 to 0.2 here, so it crosses the floor's top face and the
  // depth has to cover more than the radius.
  EXPECT_TRUE(approxEqual(out[0].normal, {0, 1, 0}, 1e-4f));
  EXPECT_NEAR(out[0].depth, 1.2f, 1e-4f);  // bottom at -1.2 must rise to 0

  // The capsule's bottom is at 0.91 - 0.9 = 0.01, just clear of the floor, and the wall is far
  // off.
  EXPECT_EQ(w.computePenetration({0, 0.91f, 0}, kRadius, kHeight, out), 0u);
}

TEST(PhysicsWorldPenetration, MeshFloorAndCapsules) {
  PhysicsWorld w;
  ColliderSettings ground;
  ground.shape = ColliderShape::Mesh;
  ground.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  ground.indices = {0, 1, 2, 0, 2, 3};
  w.createCollider(ground).value();
  ColliderSettings pillar;
  pillar.shape = ColliderShape::Capsule;
  pillar.radius = 0.5f;
  pillar.height = 4;
  pillar.pose.position = {1.8f, 2, 0};
  w.createCollider(pillar).value();

  std::vector<Penetration> out;
  ASSERT_EQ(w.computePenetration({1, 0.85f, 0}, kRadius, kHeight, out), 2u);
  EXPECT_TRUE(approxEqual(out[0].normal, {0, 1, 0}, 1e-4f));
  // The capsule's bottom is at 0.85 - 0.9 = -0.05, just under the mesh.
  EXPECT_NEAR(out[0].depth, 0.05f, 1e-4f);
  EXPECT_TRUE(approxEqual(out[1].normal, {-1, 0, 0}, 1e-4f));
  // The axes are 1.8 - 1 = 0.8 apart while the radii add up to 0.9. The two core segments overlap
  // in height, so the push is purely horizontal.
  EXPECT_NEAR(out[1].depth, 0.1f, 1e-4f);
  // Sunk through the mesh: pushed back up along the face normal.
  ASSERT_EQ(w.computePenetration({-1, 0.3f, 0}, kRadius, kHeight, out), 1u);
  EXPECT_TRUE(approxEqual(out[0].normal, {0, 1, 0}, 1e-4f));
  // The bottom is at 0.3 - 0.9 = -0.6 while the capsule's centre is still above the plane.
  EXPECT_NEAR(out[0].depth, 0.6f, 1e-4f);
}

}  // namespace
}  // namespace eng
