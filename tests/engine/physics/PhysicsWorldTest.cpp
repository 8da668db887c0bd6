/*
 * Checks PhysicsWorld's collider bookkeeping together with its raycasts and its sphere and capsule
 * overlaps. Small builders fill in ColliderSettings for each shape, and the tests create colliders
 * from them, query the world, change a collider and query again without stepping in between. Most
 * expected values are simple geometry. Overlaps with rotated boxes are instead compared with a
 * slow sampled distance over repeatable pseudo-random cases. Handles are followed through
 * disabling, removal and slot reuse, and refused settings must leave the world empty.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace eng {
namespace {

// Takes half extents, so a half of 0.5 makes a 1 m cube. Values pass through unchecked, which lets
// the rejection test build bad settings with it.
ColliderSettings box(Vector3 center, Vector3 half, uint32_t layer = 0) {
  ColliderSettings s;
  s.shape = ColliderShape::Box;
  s.halfExtents = half;
  s.pose.position = center;
  s.layer = layer;
  return s;
}

ColliderSettings sphere(Vector3 center, float radius) {
  ColliderSettings s;
  s.shape = ColliderShape::Sphere;
  s.radius = radius;
  s.pose.position = center;
  return s;
}

// The height is the total including both caps: radius 0.5 and height 3 leave a core segment from
// -1 to 1 around the centre.
ColliderSettings capsule(Vector3 center, float radius, float height) {
  ColliderSettings s;
  s.shape = ColliderShape::Capsule;
  s.radius = radius;
  s.height = height;
  s.pose.position = center;
  return s;
}

// A 2 x 2 m square in the local plane x = planeX, two triangles.
ColliderSettings quad(float planeX) {
  ColliderSettings s;
  s.shape = ColliderShape::Mesh;
  s.vertices = {{planeX, -1, -1}, {planeX, 1, -1}, {planeX, 1, 1}, {planeX, -1, 1}};
  s.indices = {0, 1, 2, 0, 2, 3};
  return s;
}

class PhysicsWorldTest : public ::testing::Test {
 protected:
  // A refused collider fails the test with the world's error text but does not abort it; the
  // caller then gets a default id, which is not valid in any lookup.
  ColliderId add(const ColliderSettings& s) {
    auto r = world.createCollider(s);
    EXPECT_TRUE(r.isOk()) << r.error();
    return r.isOk() ? r.value() : ColliderId{};
  }
  PhysicsWorld world;
};

TEST_F(PhysicsWorldTest, RayHitsNearestColliderOnTheMaskAndSkipsDisabledOnes) {
  ColliderId nearBox = add(box({5, 0, 0}, {0.5f, 0.5f, 0.5f}, 0));
  ColliderId farBox = add(box({10, 0, 0}, {0.5f, 0.5f, 0.5f}, 1));
  ColliderSettings trig = box({2, 0, 0}, {0.5f, 0.5f, 0.5f}, 0);
  // The trigger stands closest to the ray's origin, so each default query below also shows that
  // triggers are skipped unless asked for.
  trig.isTrigger = true;
  ColliderId trigger = add(trig);

  // The direction has length 2, yet the hit is expected at 4.5 m: distances are in world units and
  // not in multiples of the direction.
  auto hit = world.raycast({0, 0, 0}, {2, 0, 0}, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, nearBox);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-5f);
  EXPECT_TRUE(approxEqual(hit->point, {4.5f, 0, 0}));
  EXPECT_TRUE(approxEqual(hit->normal, {-1, 0, 0}));

  hit = world.raycast({0, 0, 0}, {1, 0, 0}, 100.0f, 1u << 1);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, farBox);
  // No collider is on layer 2, so this mask leaves nothing to hit.
  EXPECT_FALSE(world.raycast({0, 0, 0}, {1, 0, 0}, 100.0f, 1u << 2));

  hit = world.raycast({0, 0, 0}, {1, 0, 0}, 100.0f, QueryFilter(kAllLayers, TriggerQuery::Collide));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, trigger);

  // A disabled collider drops out of queries but keeps its handle, which is used again further
  // down to enable it.
  ASSERT_TRUE(world.setEnabled(nearBox, false));
  hit = world.raycast({0, 0, 0}, {1, 0, 0}, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, farBox);
  EXPECT_NEAR(hit->distance, 9.5f, 1e-5f);

  // The far box's face is at 9.5, just outside the range of 9.4.
  EXPECT_FALSE(world.raycast({0, 0, 0}, {1, 0, 0}, 9.4f)) << "beyond maxDistance";
  // With the near box disabled, the trigger skipped and the far box ignored, nothing remains.
  EXPECT_FALSE(world.raycast({0, 0, 0}, {1, 0, 0}, 100.0f, QueryFilter(kAllLayers, TriggerQuery::Ignore, farBox)));

  world.setEnabled(nearBox, true);
  hit = world.raycast({0, 0, 0}, {1, 0, 0}, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, nearBox);
}

TEST_F(PhysicsWorldTest, RayStartingInsideAColliderPassesThroughIt) {
  // The ray starts at the centre of this box, which must report neither a hit at distance 0 nor
  // its exit face.
  add(box({0, 0, 0}, {1, 1, 1}));
  ColliderId wall = add(box({5, 0, 0}, {0.5f, 2, 2}));
  auto hit = world.raycast({0, 0, 0}, {1, 0, 0}, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, wall);
}

TEST_F(PhysicsWorldTest, RayAgainstRotatedAndScaledBoxes) {
  ColliderSettings s = box({5, 0, 0}, {0.5f, 0.5f, 0.5f});
  s.pose.rotation = Quaternion::euler(0, 45, 0);
  ColliderId rotated = add(s);
  // The box's local -X face is entered first; its normal is local -X turned 45 degrees about Y.
  auto hit = world.raycast({0, 0, 0.2f}, {1, 0, 0}, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, rotated);
  const float h = std::sqrt(0.5f);
  // Seen from above the box is a diamond whose nearest corner is at x = 5 - 0.707 = 4.293 for z =
  // 0. Its side recedes at 45 degrees, so at z = 0.2 the ray meets it 0.2 later, at about 4.493.
  EXPECT_NEAR(hit->distance, 5.0f - h + 0.2f, 1e-4f);
  EXPECT_TRUE(approxEqual(hit->normal, {-h, 0, h}, 1e-4f));

  // The box's widest corner in Z sits at z = sqrt(0.5): just past it misses, just inside hits.
  EXPECT_FALSE(world.raycast({0, 0, 0.72f}, {1, 0, 0}, 100.0f));
  EXPECT_TRUE(world.raycast({0, 0, 0.70f}, {1, 0, 0}, 100.0f));

  // Scale doubles the box along its own (rotated) X; bounds follow.
  ColliderPose p = world.pose(rotated);
  p.scale = {2, 1, 1};
  p.rotation = Quaternion::euler(0, 90, 0);  // local X now points along world -Z
  world.setPose(rotated, p);
  hit = world.raycast({5, 0, 10}, {0, 0, -1}, 100.0f);
  ASSERT_TRUE(hit);
  // Half the box's length along local X is 0.5 * 2 = 1, so the face towards the ray is at z = 1
  // and the distance from z = 10 is 9.
  EXPECT_NEAR(hit->distance, 9.0f, 1e-4f);
  ColliderBounds b = world.bounds(rotated);
  EXPECT_NEAR(b.min.z, -1.0f, 1e-4f);
  EXPECT_NEAR(b.max.z, 1.0f, 1e-4f);
  // Local Z now lies along world x and is not scaled, so the width stays 1.
  EXPECT_NEAR(b.size().x, 1.0f, 1e-4f);
  EXPECT_TRUE(approxEqual(b.center(), {5, 0, 0}));
}

TEST_F(PhysicsWorldTest, RayAgainstEachShape) {
  struct Case {
    const char* name;
    ColliderSettings settings;
    Vector3 origin, direction;
    float distance;
    Vector3 normal;
  };
  // The scale acts on the local vertices: a plane at local x = 2.5 scaled by 2 ends up at world x
  // = 5, matching the unscaled quad.
  ColliderSettings scaledQuad = quad(2.5f);
  scaledQuad.pose.scale = {2, 1, 1};
  // The side ray at y = 0.9 is still below the end of the capsule's core at 1, while the cap ray
  // drops from y = 5 to the top at 1.5. The mesh rays at y = z = 0.3 land on the diagonal shared
  // by both triangles, where they must not slip through. Meshes are hit from both sides, and the
  // normal faces the ray's origin.
  const Case cases[] = {
      {"sphere", sphere({5, 0, 0}, 1), {0, 0, 0}, {1, 0, 0}, 4.0f, {-1, 0, 0}},
      {"capsule side", capsule({5, 0, 0}, 0.5f, 3), {0, 0.9f, 0}, {1, 0, 0}, 4.5f, {-1, 0, 0}},
      {"capsule cap", capsule({5, 0, 0}, 0.5f, 3), {5, 5, 0}, {0, -1, 0}, 3.5f, {0, 1, 0}},
      {"mesh front", quad(5), {0, 0.3f, 0.3f}, {1, 0, 0}, 5.0f, {-1, 0, 0}},
      {"mesh back", quad(5), {10, 0.3f, 0.3f}, {-1, 0, 0}, 5.0f, {1, 0, 0}},
      {"scaled mesh", scaledQuad, {0, 0.3f, 0.3f}, {1, 0, 0}, 5.0f, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    ColliderId id = w.createCollider(c.settings).value();
    auto hit = w.raycast(c.origin, c.direction, 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, id);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_TRUE(approxEqual(hit->normal, c.normal, 1e-4f));
    // A range ending 1 cm before the surface has to miss, so the maximum distance is honoured for
    // each shape.
    EXPECT_FALSE(w.raycast(c.origin, c.direction, c.distance - 0.01f));
  }
}

TEST_F(PhysicsWorldTest, RemovedHandleGoesStaleAndItsSlotIsReused) {
  ColliderSettings s = box({0, 0, 0}, {1, 1, 1});
  s.userData = 42;
  ColliderId first = add(s);
  EXPECT_TRUE(world.isValid(first));
  EXPECT_EQ(world.userData(first), 42u);
  EXPECT_TRUE(world.removeCollider(first));
  EXPECT_FALSE(world.isValid(first));
  // Operations on a stale handle report false instead of touching whatever holds the slot, and its
  // user data reads as 0.
  EXPECT_FALSE(world.removeCollider(first));
  EXPECT_FALSE(world.setEnabled(first, true));
  EXPECT_FALSE(world.setPosition(first, {1, 2, 3}));
  EXPECT_EQ(world.userData(first), 0u);

  ColliderId second = add(box({0, 0, 0}, {1, 1, 1}));
  // The slot index is reused while the ids still compare unequal, so an old handle cannot reach
  // the new collider.
  EXPECT_EQ(second.index, first.index);
  EXPECT_NE(second, first);
  EXPECT_FALSE(world.isValid(first));
  EXPECT_TRUE(world.isValid(second));
  EXPECT_FALSE(world.isValid(ColliderId{}));
  EXPECT_EQ(world.colliderCount(), 1u);
  auto hit = world.raycast({0, 5, 0}, {0, -1, 0}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, second);
}

TEST_F(PhysicsWorldTest, OverlapListsCollidersInCreationOrder) {
  std::vector<ColliderId> made;
  // Lays out a grid of three by two: i % 3 gives x = -1, 0, 1 and i / 3 gives z = 0 or 1, so i = 4
  // lands at (0, 0, 1).
  for (int i = 0; i < 6; ++i) made.push_back(add(box({static_cast<float>(i % 3) - 1.0f, 0, static_cast<float>(i / 3)}, {0.3f, 0.3f, 0.3f})));
  // Free a low slot and refill it: the newcomer is the youngest, so it comes last.
  world.removeCollider(made[1]);
  ColliderId late = add(sphere({0, 0, 0.5f}, 0.2f));
  EXPECT_EQ(late.index, made[1].index);
  std::vector<ColliderId> expected = {made[0], made[2], made[3], made[4], made[5], late};

  std::vector<ColliderId> out;
  EXPECT_EQ(world.overlapSphere({0, 0, 0.5f}, 3.0f, out), expected.size());
  EXPECT_EQ(out, expected);
  out.push_back(ColliderId{});  // the buffer is cleared, not appended to
  world.overlapSphere({0, 0, 0.5f}, 3.0f, out);
  EXPECT_EQ(out, expected);

  world.setEnabled(made[3], false);
  world.overlapSphere({0, 0, 0.5f}, 3.0f, out);
  EXPECT_EQ(out, (std::vector<ColliderId>{made[0], made[2], made[4], made[5], late}));
  // No collider is on layer 5. A query that finds nothing must still empty the buffer left over
  // from the call before.
  EXPECT_EQ(world.overlapSphere({0, 0, 0.5f}, 3.0f, out, 1u << 5), 0u);
  EXPECT_TRUE(out.empty());
}

TEST_F(PhysicsWorldTest, OverlapTouchingAtExactlyTheRadiusDoesNotCount) {
  add(box({2, 0, 0}, {0.5f, 0.5f, 0.5f}));  // near face at x = 1.5
  add(sphere({0, 3, 0}, 1.5f));             // surface at y = 1.5
  std::vector<ColliderId> out;
  // Both surfaces are exactly 1.5 away, and the comparison is strict. A radius larger by 0.0001
  // takes in both.
  EXPECT_EQ(world.overlapSphere({0, 0, 0}, 1.5f, out), 0u);
  EXPECT_EQ(world.overlapSphere({0, 0, 0}, 1.5001f, out), 2u);
}

TEST_F(PhysicsWorldTest, OverlapAgainstCapsulesAndMeshes) {
  ColliderId cap = add(capsule({0, 0, 0}, 0.5f, 3));  // core from y = -1 to 1
  ColliderId mesh = add(quad(4));
  std::vector<ColliderId> out;
  // The core ends at y = 1 and the radii add up to 1.0: a centre at 1.9 is 0.9 away and overlaps,
  // one at 2.1 is 1.1 away and does not.
  EXPECT_EQ(world.overlapSphere({0, 1.9f, 0}, 0.5f, out), 1u) << "reaches the top cap";
  EXPECT_EQ(world.overlapSphere({0, 2.1f, 0}, 0.5f, out), 0u);
  // The centre is 0.4 from the plane and within the quad's square, so a radius of 0.5 reaches it.
  EXPECT_EQ(world.overlapSphere({3.6f, 0.9f, 0.9f}, 0.5f, out), 1u);
  EXPECT_EQ(out.front(), mesh);
  // The nearest point is on the edge at y = 1, at a distance of sqrt(0.4 * 0.4 + 0.5 * 0.5) =
  // 0.64. Testing against the endless plane alone would give 0.4 and a false overlap.
  EXPECT_EQ(world.overlapSphere({3.6f, 1.5f, 0}, 0.45f, out), 0u) << "beyond the quad's edge";
  EXPECT_EQ(world.overlapCapsule({-2, 0, 0}, {5, 0, 0}, 0.1f, out), 2u);
  EXPECT_EQ(out, (std::vector<ColliderId>{cap, mesh}));
}

// Reference distance from a segment to an oriented box by dense sampling of the segment.
float sampledSegmentBoxDistance(Vector3 a, Vector3 b, Vector3 c, Quaternion q, Vector3 h) {
  // Each sample is moved into the box's own frame, where the distance is the length of the
  // per-axis excess over the half extents. With p.x = 1.5 and h.x = 1 the excess is 0.5, and a
  // point inside the box gives 0.
  Quaternion inv = q.inverse();
  float best = 1e30f;
  for (int i = 0; i <= 4000; ++i) {
    Vector3 p = inv * (lerp(a, b, i / 4000.0f) - c);
    float dx = std::fmax(std::fabs(p.x) - h.x, 0.0f), dy = std::fmax(std::fabs(p.y) - h.y, 0.0f),
          dz = std::fmax(std::fabs(p.z) - h.z, 0.0f);
    best = std::fmin(best, std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  return best;
}

TEST_F(PhysicsWorldTest, CapsuleAndSphereOverlapMatchesSampledDistanceToRotatedBoxes) {
  // A fixed seed makes the sequence repeat from run to run, so a failing case number can be
  // reproduced.
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    // Keeps the upper 24 bits, which a float holds exactly, and gives a value from 0 up to but not
    // including 1.
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  auto range = [&](float lo, float hi) { return lo + (hi - lo) * next(); };
  int decided = 0;
  for (int i = 0; i < 300; ++i) {
    PhysicsWorld w;
    Vector3 c{range(-1, 1), range(-1, 1), range(-1, 1)};
    Vector3 h{range(0.1f, 1), range(0.1f, 1), range(0.1f, 1)};
    Quaternion q = Quaternion::euler(range(0, 360), range(0, 360), range(0, 360));
    ColliderSettings s = box(c, h);
    s.pose.rotation = q;
    w.createCollider(s).value();
    Vector3 a{range(-3, 3), range(-3, 3), range(-3, 3)};
    // Every fourth case collapses the segment to a point, which sends it through overlapSphere
    // instead of overlapCapsule.
    Vector3 b = (i % 4 == 0) ? a : Vector3{range(-3, 3), range(-3, 3), range(-3, 3)};
    float r = range(0.05f, 1.5f);
    float ref = sampledSegmentBoxDistance(a, b, c, q, h);
    // The segment is at most about 10.4 m long, so the 4000 intervals are at most 2.6 mm each and
    // the nearest sample is within 1.3 mm of the true closest point. The 2 mm margin covers that
    // error.
    if (std::fabs(ref - r) < 2e-3f) continue;  // too close to call with the sampled reference
    ++decided;
    std::vector<ColliderId> out;
    std::size_t n = (a == b) ? w.overlapSphere(a, r, out) : w.overlapCapsule(a, b, r, out);
    // The world holds a single box, so the count is either 0 or 1.
    EXPECT_EQ(n == 1, ref < r) << "case " << i << " reference distance " << ref << " radius " << r;
  }
  // Guards against the skip above quietly discarding so many cases that little is tested.
  EXPECT_GT(decided, 250);
}

TEST_F(PhysicsWorldTest, RejectsBadSettings) {
  struct Case {
    const char* name;
    ColliderSettings settings;
  };
  ColliderSettings negativeBox = box({0, 0, 0}, {1, -1, 1});
  ColliderSettings zeroSphere = sphere({0, 0, 0}, 0);
  // Layers select bits of a 32-bit mask, so 31 is the highest usable one.
  ColliderSettings highLayer = box({0, 0, 0}, {1, 1, 1}, 32);
  ColliderSettings zeroScale = box({0, 0, 0}, {1, 1, 1});
  zeroScale.pose.scale = {1, 0, 1};
  ColliderSettings badIndex = quad(1);
  // The quad has four vertices, so 3 is the last valid index.
  badIndex.indices[4] = 9;
  ColliderSettings partialTriangle = quad(1);
  // Leaves five indices, one full triangle and two left over.
  partialTriangle.indices.pop_back();
  ColliderSettings noTriangles = quad(1);
  noTriangles.indices.clear();
  const Case cases[] = {{"negative half extent", negativeBox}, {"zero radius", zeroSphere},
                        {"layer 32", highLayer},               {"zero scale", zeroScale},
                        {"index out of range", badIndex},      {"indices not in threes", partialTriangle},
                        {"no triangles", noTriangles}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = world.createCollider(c.settings);
    EXPECT_FALSE(r.isOk());
    EXPECT_FALSE(r.error().empty());
  }
  // All cases share the fixture's world, so one rejected collider left behind would show up here.
  EXPECT_EQ(world.colliderCount(), 0u);
}

TEST_F(PhysicsWorldTest, MovingAColliderMovesItInQueriesAndBounds) {
  ColliderId id = add(sphere({0, 0, 0}, 0.5f));
  std::vector<ColliderId> out;
  for (int i = 1; i <= 40; ++i) {
    Vector3 p{i * 0.5f, 0, 0};
    ASSERT_TRUE(world.setPosition(id, p));
    EXPECT_EQ(world.overlapSphere(p, 0.1f, out), 1u) << "step " << i;
    // The probe is 0.7 from the new centre, beyond the combined radii of 0.6, but only 0.2 from
    // the previous centre. A collider left at its old place would therefore be found.
    EXPECT_EQ(world.overlapSphere(p - Vector3{0.7f, 0, 0}, 0.1f, out), 0u) << "step " << i;
  }
  // After 40 moves of 0.5 the centre is at x = 20, so the lower bound is 19.5.
  EXPECT_TRUE(approxEqual(world.bounds(id).min, {19.5f, -0.5f, -0.5f}));
}

}  // namespace
}  // namespace eng
