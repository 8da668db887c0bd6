// The shared house500 scene: 500 static boxes with exact answers for 1,000 rays and
// 1,000 sphere overlaps, computed with a plain slab test and an exact sphere-box test.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace eng {
namespace {

// Expects an array of at least three numbers, in x, y, z order.
Vector3 vec(const nlohmann::json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

TEST(House500, MatchesTheExpectedAnswers) {
  std::ifstream in(TIPTOE_SOURCE_DIR "/../shared/bench/house500.json");
  if (!in) GTEST_SKIP() << "house500.json not found next to the repository";
  nlohmann::json scene = nlohmann::json::parse(in);

  PhysicsWorld world;
  for (const auto& b : scene["boxes"]) {
    ColliderSettings s;
    // The scene stores full box sizes while the collider takes half extents, so a size of 4
    // becomes 2.
    s.halfExtents = vec(b["size"]) * 0.5f;
    s.pose.position = vec(b["center"]);
    // Stops at the first rejected box, since the totals below hold only for the complete scene.
    ASSERT_TRUE(world.createCollider(s).isOk());
  }

  int hits = 0;
  // Summed in double so that adding many float distances does not eat into the 0.01 tolerance,
  // which covers the whole sum and not one ray.
  double distanceSum = 0;
  for (const auto& r : scene["rays"]) {
    auto hit = world.raycast(vec(r["origin"]), vec(r["direction"]), r["max_length"].get<float>());
    if (!hit) continue;
    ++hits;
    distanceSum += hit->distance;
  }
  std::size_t overlaps = 0;
  std::vector<ColliderId> out;
  // The same buffer serves all spheres; only the returned counts are added up.
  for (const auto& s : scene["spheres"]) overlaps += world.overlapSphere(vec(s["center"]), s["radius"].get<float>(), out);

  const auto& expected = scene["expected"];
  EXPECT_EQ(hits, expected["ray_hits"].get<int>());
  EXPECT_NEAR(distanceSum, expected["ray_dist_sum"].get<double>(), 0.01);
  EXPECT_EQ(overlaps, expected["overlap_total"].get<std::size_t>());
}

}  // namespace
}  // namespace eng
