// The ambient-occlusion bake on a small room: the floor darkens next to a box standing on it and
// stays light in the open; applying the bake gives the floor its baked mesh, and a bake that no
// longer fits the floor's size is refused with the renderer's path.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gfx/BakedLighting.h"
#include "engine/render/MeshRenderer.h"
#include "support/GameplayFixture.h"

namespace {

constexpr const char* kRoom = R"({"objects": [
  {"name": "Floor", "position": [0, -0.1, 0], "scale": [4, 0.2, 4], "components": [
    {"type": "BoxCollider", "fields": {"isStatic": true}},
    {"type": "MeshRenderer", "fields": {"mesh": "cube"}}]},
  {"name": "Crate", "position": [1.5, 0.5, 1.5], "components": [
    {"type": "BoxCollider", "fields": {"isStatic": true}},
    {"type": "MeshRenderer", "fields": {"mesh": "cube"}}]}
]})";

class Bake : public test::Gameplay {};

TEST_F(Bake, TheFloorDarkensByTheCrateAndTheBakeMustFitTheLevel) {
  loadText(kRoom);
  nlohmann::json bake = eng::gfx::bakeAmbientOcclusion(world);
  ASSERT_EQ(bake["objects"].size(), 1u) << "the floor; the crate is furniture";
  const auto& floor = bake["objects"][0];
  EXPECT_EQ(floor["path"], "Floor");
  const auto& ao = floor["ao"];
  const auto [lo, hi] = std::minmax_element(ao.begin(), ao.end());
  EXPECT_EQ(hi->get<int>(), 255) << "open floor";
  EXPECT_LT(lo->get<int>(), 200) << "by the crate";
  EXPECT_EQ(eng::gfx::bakeDifference(bake, eng::gfx::bakeAmbientOcclusion(world)), "") << "the same level, the same bake";

  ASSERT_TRUE(eng::gfx::applyBakedLighting(world, bake, "room.json"));
  EXPECT_EQ(obj("Floor")->getComponent<eng::MeshRenderer>()->mesh, "baked cube Floor");

  obj("Floor")->transform().setLocalScale({6, 0.2f, 4});
  auto st = eng::gfx::applyBakedLighting(world, bake, "room.json");
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().find("room.json: Floor: its size changed"), std::string::npos) << st.error();
  EXPECT_NE(eng::gfx::bakeDifference(bake, eng::gfx::bakeAmbientOcclusion(world)), "");
}

}  // namespace
