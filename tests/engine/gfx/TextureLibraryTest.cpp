// TextureLibrary: names resolve to pictures in the asset folder, and those under "textures/"
// tile once a metre while other pictures stretch.
#include "engine/gfx/TextureLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/gfx/PixelImage.h"

namespace {

namespace fs = std::filesystem;
using eng::gfx::TextureLibrary;

// Points the process-wide TextureLibrary at a scratch folder for each test. The earlier asset
// directory is kept in previous and put back in TearDown before the folder is deleted, so tests
// that run later in the same process don't resolve names against files that are gone.
class TextureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tiptoe_textures_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir / "textures");
    fs::create_directories(dir / "icons");
    eng::gfx::PixelImage img(4, 2);
    ASSERT_TRUE(img.writePng((dir / "textures/floorboards.png").string()));
    ASSERT_TRUE(img.writePng((dir / "icons/badge.png").string()));
    previous = lib().assetDirectory();
    lib().setAssetDirectory(dir.string());
  }
  void TearDown() override {
    lib().setAssetDirectory(previous);
    fs::remove_all(dir);
  }
  static TextureLibrary& lib() { return TextureLibrary::instance(); }

  fs::path dir;
  std::string previous;
};

TEST_F(TextureFiles, SurfaceTexturesTileOnceAMetreAndOtherPicturesStretch) {
  struct Case {
    const char* name;
    float tileMetres;
  };
  // The second name differs from the file on disk only in its capitals and must still resolve. A
  // tileMetres of 0 marks a picture that stretches, and resolve gives -1 for a name with no file.
  const Case cases[] = {{"textures/floorboards", 1}, {"Textures/FloorBoards", 1}, {"icons/badge", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int id = lib().resolve(c.name);
    ASSERT_GE(id, 0);
    EXPECT_EQ(lib().texture(id).width, 4);
    EXPECT_EQ(lib().texture(id).tileMetres, c.tileMetres);
  }
  EXPECT_EQ(lib().resolve("textures/missing"), -1);
}

}  // namespace
