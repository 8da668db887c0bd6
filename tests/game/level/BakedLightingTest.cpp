// The lighting bake on a small room lit by one baked lamp: the floor carries the ambient (darker
// by the crate standing on it) and the lamp's light with the shader's colour and falloff, with
// the crate's shadow behind it; applying the bake gives the floor its baked mesh, and a bake
// that no longer fits the floor's size or its lamps is refused or reported stale.
#include <gtest/gtest.h>

#include "engine/gfx/BakedLighting.h"
#include "engine/gfx/MeshLibrary.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "support/GameplayFixture.h"

namespace {

// The floor's top is at y = 0, from -3 to 3 m; the crate fills x and z from 1 to 2 m; the lamp
// hangs 2 m over the middle (orange, range 5 m).
constexpr const char* kRoom = R"({"objects": [
  {"name": "Env", "components": [
    {"type": "RenderEnvironment", "fields": {"ambientColor": [0.4, 0.4, 0.4, 1], "ambientIntensity": 1}}]},
  {"name": "Floor", "position": [0, -0.1, 0], "scale": [6, 0.2, 6], "components": [
    {"type": "BoxCollider", "fields": {"isStatic": true}},
    {"type": "MeshRenderer", "fields": {"mesh": "cube"}}]},
  {"name": "Crate", "position": [1.5, 0.5, 1.5], "components": [
    {"type": "BoxCollider", "fields": {"isStatic": true}},
    {"type": "MeshRenderer", "fields": {"mesh": "cube"}}]},
  {"name": "Lamp", "position": [0, 2, 0], "components": [
    {"type": "Light", "fields": {"lightType": "Point", "color": [1, 0.5, 0, 1], "intensity": 1, "range": 5, "baked": true}}]}
]})";

class Bake : public test::Gameplay {
 protected:
  // The baked light of the floor's top at world (x, 0, z).
  eng::Color floorLight(float x, float z) {
    const auto& lib = eng::gfx::MeshLibrary::instance();
    for (const auto& v : lib.mesh(lib.find("baked cube Floor")).vertices)
      if (v.normal.y > 0.5f && std::abs(v.position.x * 6 - x) < 1e-3f && std::abs(v.position.z * 6 - z) < 1e-3f) return v.color;
    ADD_FAILURE() << "no floor vertex at " << x << ", " << z;
    return {};
  }
};

TEST_F(Bake, TheFloorCarriesTheAmbientAndTheLampWithTheCratesShadow) {
  loadText(kRoom);
  nlohmann::json bake = eng::gfx::bakeLighting(world);
  ASSERT_EQ(bake["objects"].size(), 1u) << "the floor; the crate is furniture";
  EXPECT_EQ(bake["objects"][0]["path"], "Floor");
  EXPECT_EQ(bake["lamps"], 1);
  EXPECT_EQ(eng::gfx::bakeDifference(bake, eng::gfx::bakeLighting(world)), "") << "the same level, the same bake";
  ASSERT_TRUE(eng::gfx::applyBakedLighting(world, bake, "room.json"));
  EXPECT_EQ(obj("Floor")->getComponent<eng::MeshRenderer>()->mesh, "baked cube Floor");

  // The shader's point light: colour * (1 - d^2 / range^2)^2 * cos(angle to the lamp).
  const auto lamp = [](float x, float z) {
    const float d2 = x * x + 4 + z * z, f = 1 - d2 / 25;
    return f * f * 2 / std::sqrt(d2);
  };
  struct Case {
    const char* name;
    float x, z;
    float red, green, blue;  // within 0.01
  };
  const Case cases[] = {
      {"under the lamp", 0, 0, 0.4f + lamp(0, 0), 0.4f + lamp(0, 0) / 2, 0.4f},
      {"the far open corner", -2, -2, 0.4f + lamp(-2, -2), 0.4f + lamp(-2, -2) / 2, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const eng::Color got = floorLight(c.x, c.z);
    EXPECT_NEAR(got.r, c.red, 0.01f);
    EXPECT_NEAR(got.g, c.green, 0.01f);
    EXPECT_NEAR(got.b, c.blue, 0.01f);
  }
  // Behind the crate seen from the lamp: no orange. At the crate's corner: the ambient darker.
  const eng::Color shadow = floorLight(2.5f, 2.5f);
  EXPECT_NEAR(shadow.r, shadow.b, 0.01f) << "the crate hides the lamp";
  EXPECT_LT(floorLight(1, 1).b, 0.36f) << "the crate closes in the corner";
  // Beside the crate, off its shadow: lit.
  EXPECT_GT(floorLight(0.5f, 2.5f).r, floorLight(0.5f, 2.5f).b + 0.05f);

  obj("Lamp")->getComponent<eng::Light>()->baked = false;
  EXPECT_NE(eng::gfx::bakeDifference(bake, eng::gfx::bakeLighting(world)), "") << "one lamp fewer in the bake";
  obj("Lamp")->getComponent<eng::Light>()->baked = true;
  obj("Floor")->transform().setLocalScale({8, 0.2f, 6});
  auto st = eng::gfx::applyBakedLighting(world, bake, "room.json");
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().find("room.json: Floor: its size changed"), std::string::npos) << st.error();
  EXPECT_NE(eng::gfx::bakeDifference(bake, eng::gfx::bakeLighting(world)), "");
}

}  // namespace
