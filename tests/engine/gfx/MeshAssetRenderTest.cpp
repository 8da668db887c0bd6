// A mesh loaded from OBJ files is drawn in its palette colours, read back from a real GLES
// context.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "GlFixture.h"
#include "engine/gfx/MeshAssets.h"
#include "engine/gfx/RenderEnvironment.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace {

namespace fs = std::filesystem;

class MeshAssetRender : public test::GlFixture {};

TEST_F(MeshAssetRender, ALoadedMeshShowsEachPartInItsMaterialColourTimesTheInstanceColour) {
  const fs::path dir = fs::temp_directory_path() / ("tiptoe_mesh_render_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "pal.mtl") << "newmtl red\nKd 1 0 0\nnewmtl green\nKd 0 1 0\n";
  // A 1 m square facing the camera (-Z): the left half red, the right half green.
  std::ofstream(dir / "halves.obj") << "mtllib pal.mtl\n"
                                       "v -0.5 -0.5 0\nv 0 -0.5 0\nv 0 0.5 0\nv -0.5 0.5 0\nv 0.5 -0.5 0\nv 0.5 0.5 0\n"
                                       "vn 0 0 -1\n"
                                       "usemtl red\nf 1//1 2//1 3//1 4//1\n"
                                       "usemtl green\nf 2//1 5//1 6//1 3//1\n";
  auto mesh = eng::gfx::loadObjMesh((dir / "halves.obj").string());
  fs::remove_all(dir);
  ASSERT_TRUE(mesh) << mesh.error();
  eng::gfx::MeshLibrary::instance().add("test_halves", std::move(mesh.value()));

  auto* env = world.createObject("Env")->addComponent<eng::gfx::RenderEnvironment>();
  env->ambientColor = {0.1f, 0.1f, 0.1f, 1};
  env->backgroundColor = eng::Color::black();
  auto* sun = world.createObject("Sun")->addComponent<eng::Light>();  // along +Z, onto the square
  sun->lightType = eng::LightType::Directional;
  sun->intensity = 0.6f;  // short of white, so halving the colour halves the pixel
  auto* camera = world.createObject("Camera");
  camera->transform().setPosition({0, 0, -3});
  camera->addComponent<eng::Camera>();
  auto* mr = world.createObject("Square")->addComponent<eng::MeshRenderer>();
  mr->mesh = "test_halves";

  const eng::gfx::PixelImage img = frame();
  const eng::gfx::Rgba left = img.atScreen(W / 2 - W / 16, H / 2), right = img.atScreen(W / 2 + W / 16, H / 2);
  EXPECT_TRUE(left.r > 150 && left.g < 40 && left.b < 40) << int(left.r) << " " << int(left.g) << " " << int(left.b);
  EXPECT_TRUE(right.g > 150 && right.r < 40 && right.b < 40) << int(right.r) << " " << int(right.g) << " " << int(right.b);
  EXPECT_EQ(stats().drawCalls, 1) << "both parts in the mesh's one draw";

  mr->material.color = {0.5f, 0.5f, 1, 1};  // the instance colour multiplies the vertex colour
  const eng::gfx::Rgba dimmed = frame().atScreen(W / 2 - W / 16, H / 2);
  EXPECT_NEAR(dimmed.r, left.r / 2, 3);
}

}  // namespace
