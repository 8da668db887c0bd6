// The 3D renderer: lights, outlines, culling, batching and world-space canvases, read back
// from a real GLES context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "GlFixture.h"
#include "engine/core/MemoryPressure.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/MeshLibrary.h"
#include "engine/gfx/RenderEnvironment.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/Room.h"
#include "engine/scene/ParticleSystem.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Light;
using eng::MeshRenderer;
using eng::Vector3;
using test::brightness;

class SceneRender : public test::GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    if (IsSkipped()) return;
    auto* env = world.createObject("Env")->addComponent<eng::gfx::RenderEnvironment>();
    env->ambientColor = {0.1f, 0.1f, 0.1f, 1};
    env->backgroundColor = Color::black();
    camera = world.createObject("Camera");
    camera->transform().setPosition({0, 0, -3});
    camera->addComponent<eng::Camera>();
  }

  MeshRenderer* box(const std::string& name, Vector3 at, Color c = Color::white()) {
    auto* g = world.createObject(name);
    g->transform().setPosition(at);
    auto* mr = g->addComponent<MeshRenderer>();
    mr->mesh = "cube";
    mr->material.color = c;
    return mr;
  }
  Light* lamp(Vector3 at) {
    auto* g = world.createObject("Lamp");
    g->transform().setPosition(at);
    auto* l = g->addComponent<Light>();
    l->lightType = eng::LightType::Point;
    l->range = 6;
    l->intensity = 2;
    return l;
  }
  int centre() { return brightness(frame().atScreen(W / 2, H / 2)); }

  GameObject* camera = nullptr;
};

TEST_F(SceneRender, ACubeInFrontOfTheCameraShowsItsLitFrontFace) {
  box("Box", {0, 0, 0}, Color::red());
  EXPECT_GT(frame().atScreen(W / 2, H / 2).r, 20);
  EXPECT_EQ(brightness(frame().atScreen(2, 2)), 0) << "the black background around it";
}

// Under memory pressure the renderer deletes the uploads not drawn since the latest scene
// load, and uploads them again when they are drawn next.
TEST_F(SceneRender, UploadsOfAScenePassedAreReleasedAndComeBackWhenDrawn) {
  MeshRenderer* ball = box("Ball", {0, 0, 0}, Color::red());
  ball->mesh = "sphere";
  EXPECT_GT(frame().atScreen(W / 2, H / 2).r, 20);
  ASSERT_TRUE(world.scenes().loadFromText(R"({"objects": []})", "next.json", eng::LoadSceneMode::Additive));
  ball->gameObject().setActive(false);
  MeshRenderer* cube = box("Box", {0, 0, 0}, Color::green());
  EXPECT_GT(frame().atScreen(W / 2, H / 2).g, 20);
  auto& pressure = eng::MemoryPressure::of(world);
  EXPECT_GT(pressure.releaseUnused(), 0u) << "the ball's mesh";
  EXPECT_EQ(pressure.releaseUnused(), 0u) << "the cube is in use";
  EXPECT_GT(frame().atScreen(W / 2, H / 2).g, 20);
  cube->gameObject().setActive(false);
  ball->gameObject().setActive(true);
  EXPECT_GT(frame().atScreen(W / 2, H / 2).r, 20) << "uploaded again";
}

TEST_F(SceneRender, TheLastEnabledCameraIsThePicture) {
  box("Box", {0, 0, 0}, Color::red());
  auto* away = world.createObject("Away");
  away->transform().setPosition({0, 0, -3});
  away->transform().setEulerAngles({0, 180, 0});
  auto* cam = away->addComponent<eng::Camera>();
  EXPECT_EQ(brightness(frame().atScreen(W / 2, H / 2)), 0) << "the later camera looks away from the box";
  cam->setEnabled(false);
  EXPECT_GT(frame().atScreen(W / 2, H / 2).r, 20);
}

TEST_F(SceneRender, ASwitchedOffPointLightLeavesTheSceneDarker) {
  box("Box", {0, 0, 0});
  const int unlit = centre();
  struct Case {
    const char* name;
    std::function<void(Light&)> switchOff;
  };
  const Case cases[] = {
      {"disabled", [](Light& l) { l.setEnabled(false); }},
      {"object inactive", [](Light& l) { l.gameObject().setActive(false); }},
      {"intensity 0", [](Light& l) { l.intensity = 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Light* l = lamp({0, 0, -1.5f});
    const int lit = centre();
    EXPECT_GT(lit, unlit + 60);
    c.switchOff(*l);
    EXPECT_EQ(centre(), unlit);
    world.destroy(&l->gameObject());
    world.runFrames(1, 0);
  }
}

TEST_F(SceneRender, APointLightFallsOffAcrossALargeFloor) {
  // A 20 m floor whose corners are all out of the lamp's reach: the light must still pool
  // under the lamp and fade towards the far end, not vanish with the corner vertices. Turned
  // and mirrored floors check that the lit face is the one cut; a slab is cut as a cube is.
  struct Case {
    const char* name;
    Vector3 euler, scale;
    const char* mesh = "cube";
  };
  const Case cases[] = {
      {"plain", {0, 0, 0}, {20, 0.2f, 20}},
      {"turned", {0, 90, 0}, {20, 0.2f, 20}},
      {"mirrored", {0, 0, 0}, {-20, 0.2f, 20}},
      {"upside down", {180, 0, 0}, {20, 0.2f, 20}},
      {"slab", {0, 0, 0}, {20, 0.2f, 20}, "slab"},
  };
  lamp({0, 0, 2})->range = 4;
  camera->transform().setPosition({0, 1.5f, -2});
  camera->transform().setEulerAngles({30, 0, 0});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRenderer* floor = box("Floor", {0, -1, 8});
    floor->mesh = c.mesh;
    floor->transform().setEulerAngles(c.euler);
    floor->transform().setLocalScale(c.scale);
    const auto img = frame();
    int nearest = 0, nearestY = 0;
    for (int y = 0; y < H; ++y)
      if (const int b = brightness(img.atScreen(W / 2, y)); b > nearest) nearest = b, nearestY = y;
    EXPECT_GT(nearest, brightness(img.atScreen(W / 2, 2)) + 40) << "a bright pool under the lamp";
    EXPECT_GT(nearestY, 2);
    EXPECT_LT(nearestY, H - 2) << "the brightest point lies inside the floor, not at an edge";
    world.destroy(&floor->gameObject());
    world.runFrames(1, 0);
  }
}

TEST_F(SceneRender, ABakedMeshShowsItsBakedLightPlusOnlyTheLampsNotBaked) {
  // A cube whose vertex colours are baked light (an orange 0.5, 0.25, 0): the ambient and a
  // baked lamp are in it already, so only an unbaked lamp adds to it; a plain cube beside it
  // is still lit by the baked lamp.
  eng::gfx::MeshData baked = eng::gfx::MeshLibrary::instance().mesh(eng::gfx::MeshLibrary::instance().find("cube"));
  for (auto& v : baked.vertices) v.color = {0.5f, 0.25f, 0, 1};
  baked.bakedLight = true;
  eng::gfx::MeshLibrary::instance().add("baked test cube", std::move(baked));
  MeshRenderer* cube = box("Baked", {0, 0, 0});
  cube->mesh = "baked test cube";
  const auto bakedPixel = [&] { return frame().atScreen(W / 2, H / 2); };
  const eng::gfx::Rgba alone = bakedPixel();
  EXPECT_NEAR(alone.r, 128, 2) << "the baked light as it is: no ambient on top";
  EXPECT_NEAR(alone.g, 64, 2);
  EXPECT_EQ(alone.b, 0);

  Light* fixed = lamp({0, 0, -1.5f});
  fixed->baked = true;
  const eng::gfx::Rgba withBakedLamp = bakedPixel();
  EXPECT_EQ(withBakedLamp.r, alone.r) << "a baked lamp is not counted twice";
  EXPECT_EQ(withBakedLamp.b, alone.b);
  cube->mesh = "cube";
  EXPECT_GT(centre(), brightness(alone) + 60) << "the baked lamp still lights what is not baked";

  cube->mesh = "baked test cube";
  fixed->baked = false;
  EXPECT_GT(brightness(bakedPixel()), brightness(alone) + 60) << "a lamp that is not baked adds to the bake";
}

TEST_F(SceneRender, ASpotLightLightsOnlyItsConeAndTheEnvironmentScalesTheBakedLight) {
  // A wall 5 m ahead, lit from the camera: a point light lights it edge to edge, a 60 degree
  // spot the middle only (the edge of the picture lies some 40 degrees off its axis). The
  // light is reckoned at the vertices of 1.5 m cells, so a cone narrower than a couple of
  // cells at that distance misses them all.
  MeshRenderer* wall = box("Wall", {0, 0, 2});
  wall->transform().setLocalScale({20, 20, 0.2f});
  Light* torch = lamp({0, 0, -3});
  torch->range = 12;
  const int edgeX = W / 20;
  const auto litAt = [&](int x) { return brightness(frame().atScreen(x, H / 2)); };
  const int pointEdge = litAt(edgeX);
  const int pointCentre = litAt(W / 2);
  torch->lightType = eng::LightType::Spot;
  torch->spotAngle = 60;
  const int spotCentre = litAt(W / 2), spotEdge = litAt(edgeX);
  EXPECT_EQ(spotCentre, pointCentre) << "on its axis a spot is the point light";
  EXPECT_GT(pointEdge, spotEdge + 150) << "the point light reaches the edge, the spot's cone does not";
  torch->gameObject().setActive(false);
  world.destroy(&wall->gameObject());
  world.runFrames(1, 0);

  // A baked cube's vertex light (0.5, 0.25, 0) halves with the environment's scale.
  eng::gfx::MeshData baked = eng::gfx::MeshLibrary::instance().mesh(eng::gfx::MeshLibrary::instance().find("cube"));
  for (auto& v : baked.vertices) v.color = {0.5f, 0.25f, 0, 1};
  baked.bakedLight = true;
  eng::gfx::MeshLibrary::instance().add("scaled bake cube", std::move(baked));
  box("Baked", {0, 0, 0})->mesh = "scaled bake cube";
  world.findAny("Env")->getComponent<eng::gfx::RenderEnvironment>()->bakedLightScale = 0.5f;
  const eng::gfx::Rgba dim = frame().atScreen(W / 2, H / 2);
  EXPECT_NEAR(dim.r, 64, 2);
  EXPECT_NEAR(dim.g, 32, 2);
}

TEST_F(SceneRender, ASlabShowsEveryFaceButItsMinusZOne) {
  MeshRenderer* slab = box("Slab", {0, 0, 0}, Color::red());
  slab->mesh = "slab";
  lamp({0, 0, -1.5f});
  EXPECT_EQ(brightness(frame().atScreen(W / 2, H / 2)), 0) << "its open side faces the camera: seen through";
  slab->transform().setEulerAngles({0, 180, 0});
  EXPECT_GT(frame().atScreen(W / 2, H / 2).r, 20) << "turned, its +Z face is towards the camera";
}

TEST_F(SceneRender, TheDirectionalLightShadesFacesByTheirAngle) {
  box("Box", {0, 0, 0});
  auto* sun = world.createObject("Sun");
  sun->transform().setEulerAngles({0, 180, 0});  // shining along -Z, onto the cube's far side
  auto* l = sun->addComponent<Light>();
  l->lightType = eng::LightType::Directional;
  const int fromBehind = centre();
  sun->transform().setEulerAngles({0, 0, 0});  // along +Z, as the camera looks: onto the face we see
  EXPECT_GT(centre(), fromBehind + 300);
}

TEST_F(SceneRender, FarSurfacesAreMipmappedUnlessTheSettingsSampleTheFullImage) {
  // A checker floor running 60 m away under a bright sky light. Mipmapped, its far end blurs
  // to an even grey; sampled from the full image, neighbouring far pixels still jump between
  // light and dark squares. Auto takes the full image on a software rasteriser.
  world.findObjectOfType<eng::gfx::RenderEnvironment>()->ambientColor = Color::white();
  MeshRenderer* floor = box("Floor", {0, -1, 30});
  floor->transform().setLocalScale({20, 0.2f, 60});
  floor->material.mainTexture = "checker";
  camera->transform().setPosition({0, 0.5f, -1});
  camera->transform().setEulerAngles({4, 0, 0});
  using Filtering = eng::gfx::RenderSettings::SurfaceFiltering;
  auto draw = [&](Filtering f) {
    eng::gfx::RenderSettings rs;
    rs.surfaceFiltering = f;
    auto r = eng::gfx::createGlRenderer(rs);
    EXPECT_TRUE(r.isOk()) << r.error();
    if (!r.isOk()) return eng::gfx::PixelImage(W, H);
    r.value()->render(world, W, H);
    return r.value()->capture().value();
  };
  // How much the far floor, a few rows below the horizon, changes from pixel to pixel.
  auto roughness = [&](const eng::gfx::PixelImage& img) {
    int horizon = H - 1;
    while (horizon > 0 && brightness(img.atScreen(W / 2, horizon)) < 30) --horizon;  // above it: black sky
    long sum = 0;
    for (int y = horizon - 6; y < horizon - 2; ++y)
      for (int x = W / 4; x < 3 * W / 4; ++x) sum += std::abs(brightness(img.atScreen(x + 1, y)) - brightness(img.atScreen(x, y)));
    return sum;
  };
  const auto mipmapped = draw(Filtering::Mipmapped), full = draw(Filtering::FullImage), automatic = draw(Filtering::Auto);
  EXPECT_LT(roughness(mipmapped) * 3, roughness(full));
  const auto& expected = eng::gfx::softwareRasteriser() ? full : mipmapped;
  EXPECT_EQ(std::memcmp(automatic.data(), expected.data(), sizeof(eng::gfx::Rgba) * W * H), 0);
}

TEST_F(SceneRender, TheOutlineShowsOnlyWhileEnabled) {
  MeshRenderer* mr = box("Box", {0, 0, 0}, Color::red());
  auto* outline = mr->gameObject().addComponent<eng::Outline>();
  outline->color = Color::yellow();
  outline->width = 4;
  // The cube's right edge on screen (where its red ends), then two pixels beyond it.
  const eng::gfx::PixelImage img = frame();
  int edge = W / 2;
  while (edge < W - 1 && img.atScreen(edge + 1, H / 2).r > 20 && img.atScreen(edge + 1, H / 2).g < 100) ++edge;
  auto rim = [&](const eng::gfx::PixelImage& f) { return f.atScreen(edge + 2, H / 2); };
  EXPECT_GT(rim(img).g, 150) << "yellow rim";
  outline->setEnabled(false);
  EXPECT_EQ(brightness(rim(frame())), 0);
}

TEST_F(SceneRender, ObjectsOutsideTheViewAreCulledAndEqualMaterialsShareADraw) {
  for (int i = 0; i < 50; ++i) box("Row" + std::to_string(i), {static_cast<float>(i % 10) * 0.2f - 1, static_cast<float>(i / 10) * 0.2f - 0.5f, 2});
  box("Behind", {0, 0, -6});
  frame();
  EXPECT_EQ(stats().meshesCulled, 1);
  EXPECT_EQ(stats().meshesDrawn, 50);
  EXPECT_EQ(stats().drawCalls, 1) << "fifty cubes of one material in one instanced draw";
}

TEST_F(SceneRender, RoomsHideWhatTheCameraCannotSeeThroughTheirOpenings) {
  // Three rooms in a row along +z, the camera in the first looking down the row.
  auto room = [&](const std::string& name, float z) {
    auto* g = world.createObject(name);
    g->transform().setPosition({0, 0, z});
    auto* r = g->addComponent<eng::Room>();
    r->size = {4, 4, 4};
    return r;
  };
  eng::Room* near = room("Near", -2);
  eng::Room* middle = room("Middle", 2);
  room("Far", 6);
  box("InMiddle", {0, 0, 2});
  box("InFar", {0, 0, 6});
  box("Doorway", {0, 1.5f, 0})->transform().setLocalScale({4, 1, 0.2f});  // touches Near and Middle
  box("Outside", {0, 0, 10});                                                 // in no room
  struct Case {
    const char* name;
    std::function<void()> set;
    int drawn;
  };
  const Case cases[] = {
      {"nothing seen from the near room", [] {}, 2},  // the doorway, the mesh in no room
      {"the middle room seen", [&] { near->visibleRooms = {eng::Ref<GameObject>(&middle->gameObject())}; }, 3},
      {"the camera in no room", [&] { camera->transform().setPosition({0, 0, -8}); }, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    frame();
    EXPECT_EQ(stats().meshesDrawn, c.drawn);
    EXPECT_EQ(stats().meshesDrawn + stats().meshesCulled, 4);
  }
}

// Without rooms, the nearest big solid boxes hide what lies wholly behind them.
TEST_F(SceneRender, InASceneWithoutRoomsWhatAWallHidesIsNotDrawn) {
  MeshRenderer* wall = box("Wall", {0, 0, 0});
  wall->transform().setLocalScale({4, 4, 0.2f});  // the camera is 3 m in front of it
  struct Case {
    const char* name;
    Vector3 at;
    float wallAlpha;
    bool drawn;
  };
  const Case cases[] = {
      {"straight behind the wall", {0, 0, 3}, 1, false},
      {"behind it, partly seen past its edge", {4, 0, 3}, 1, true},
      {"between the wall and the camera", {0, 0, -1.5f}, 1, true},
      {"behind a wall one sees through", {0, 0, 3}, 0.5f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wall->material.color.a = c.wallAlpha;
    MeshRenderer* b = box("Box", c.at, Color::red());
    frame();
    EXPECT_EQ(stats().meshesDrawn, c.drawn ? 2 : 1);
    EXPECT_EQ(stats().meshesDrawn + stats().meshesCulled, 2);
    b->gameObject().setActive(false);
  }
}

TEST_F(SceneRender, AWorldSpaceCanvasTurnsToFaceTheCamera) {
  auto* g = world.createObject("Label");
  g->transform().setPosition({0, 0, 0});
  g->transform().setEulerAngles({0, 90, 0});  // edge-on to the camera if it did not turn
  g->transform().setLocalScale({0.01f, 0.01f, 0.01f});
  g->addComponent<eng::ui::Canvas>()->worldSpace = true;
  g->addComponent<eng::ui::RectTransform>()->sizeDelta = {100, 100};
  panel(g, "Bar", {100, 100}, Color::red());
  EXPECT_TRUE(test::isRed(frame().atScreen(W / 2, H / 2)));
}

TEST_F(SceneRender, ParticlesDrawWhilePlaying) {
  auto* g = world.createObject("Smoke");
  auto* ps = g->addComponent<eng::ParticleSystem>();
  world.runFrames(20, 0.05f);
  ASSERT_TRUE(ps->isPlaying());
  frame();
  EXPECT_GT(stats().quads, 0);
  ps->stop();
  frame();
  EXPECT_EQ(stats().quads, 0);
}

}  // namespace
