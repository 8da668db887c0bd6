/*
 * Loads small scenes from JSON text and checks that the render components end up with the values
 * the renderer reads, or that the load fails with a precise message. The path runs from text
 * through SceneManager to component fields, and dumpFields leads back from a component to JSON.
 */
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/SpriteRenderer.h"

namespace {

constexpr const char* kRoom = R"({"objects": [
  {"name": "Button", "components": [
    {"type": "MeshRenderer", "fields": {"mesh": "button", "material": {"color": [1, 0, 0], "mainTexture": "btn_red"}}},
    {"type": "Outline", "enabled": false, "fields": {"color": [1, 1, 0], "width": 3}}]},
  {"name": "Spot", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "dirt", "color": [1, 1, 1, 0.5]}}]},
  {"name": "Lamp", "components": [{"type": "Light", "fields": {"lightType": 1, "range": 4, "intensity": 2}}]},
  {"name": "Eye", "position": [0, 1.6, 0], "rotation": [0, 90, 0],
   "components": [{"type": "Camera", "fields": {"fieldOfView": 70}}]}]})";

TEST(RenderComponents, SceneDataSetsWhatTheRendererDraws) {
  eng::World world;
  auto id = world.scenes().loadFromText(kRoom, "room.json");
  ASSERT_TRUE(id) << id.error();
  auto* mesh = world.find("Button")->getComponent<eng::MeshRenderer>();
  EXPECT_EQ(mesh->material, (eng::Material{eng::Color(1, 0, 0), "btn_red"}));
  // Changes the live component and then dumps it, which shows that the dump reads the current
  // fields and not the text the scene was loaded from.
  mesh->material.mainTexture = "btn_green";
  EXPECT_EQ(eng::dumpFields(*mesh)["material"]["mainTexture"], "btn_green");

  auto* outline = world.find("Button")->getComponent<eng::Outline>();
  EXPECT_FALSE(outline->highlighted());
  // The scene loads the outline disabled. It shows only while the component is enabled and its
  // object is active, so each condition is switched separately.
  outline->setEnabled(true);
  EXPECT_TRUE(outline->highlighted());
  world.find("Button")->setActive(false);
  EXPECT_FALSE(outline->highlighted()) << "an inactive object shows no outline";

  EXPECT_TRUE(world.find("Spot")->getComponent<eng::SpriteRenderer>()->visible());
  // The scene gives the light type as a number, and 1 has to arrive as Point. Reordering the enum
  // would change what saved scenes mean.
  EXPECT_EQ(world.find("Lamp")->getComponent<eng::Light>()->lightType, eng::LightType::Point);

  auto* cam = world.find("Eye")->getComponent<eng::Camera>();
  EXPECT_EQ(cam->fieldOfView, 70);
  // The yaw of 90 degrees turns forward to +x; turning the wrong way would give -1.
  EXPECT_NEAR(cam->forward().x, 1, 1e-5f) << "forward follows the transform's yaw";
  EXPECT_NEAR(cam->position().y, 1.6f, 1e-5f);
}

TEST(RenderComponents, BadMaterialFailsTheLoad) {
  eng::World world;
  auto r = world.scenes().loadFromText(R"({"objects": [{"name": "B", "components": [
      {"type": "MeshRenderer", "fields": {"material": {"texture": "x"}}}]}]})",
                                       "b.json");
  ASSERT_FALSE(r);
  // The key the loader knows is mainTexture. A misspelt one fails the whole load instead of
  // leaving the mesh untextured without a word.
  EXPECT_EQ(r.error(), "b.json: object 'B': MeshRenderer.material: unknown material key \"texture\"");
}

}  // namespace
