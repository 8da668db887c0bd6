// The front end's screens as real frames: the executable renders each one offscreen (SDL's
// offscreen driver on Mesa) and the pictures are checked where each screen has its marks.
// Points are given on the 1280 x 720 layout the scenes are made for, y down as in a picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/gfx/PixelImage.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640, kHeight = 360;  // half the layout size: quick to render

class MenuScreens : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("tiptoe-screens-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // A returning player: the first launch's chain played once on this store.
    ASSERT_TRUE(run("seed", "--headless --scene MainMenu --data-dir " + (dir_ / "returning").string(),
                    "{\"frames\": 1}\n{\"tap\": \"Menu/Privacy/Card/AgreeBtn\"}\n{\"wait\": 3.2}\n"
                    "{\"tap\": \"Menu/AvatarPicker/Card/DoneBtn\"}\n{\"wait\": 3.2}\n"
                    "{\"tap\": \"Menu/ProfileEditor/Card/DoneBtn\"}\n{\"wait\": 1.5}\n"));
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  // Runs the game with `args` and, when given, a driver script; true on exit status 0.
  static bool run(const std::string& name, const std::string& args, const std::string& script = "") {
    std::string cmd = std::string(TIPTOE_TIPTOE_EXE) + " " + args + " --scene-dir " TIPTOE_SOURCE_DIR "/scenes";
    if (!script.empty()) {
      const fs::path file = dir_ / (name + ".jsonl");
      std::ofstream(file) << script;
      cmd += " --drive " + file.string();
    }
    cmd += " >" + (dir_ / (name + ".out")).string() + " 2>&1";
    return std::system(cmd.c_str()) == 0;
  }
  // A screenshot of `scene` after `script` (or after `at` seconds), on a copy of `store`
  // ("" for a new installation).
  eng::gfx::PixelImage shot(const std::string& name, const std::string& scene, const std::string& script,
                            const std::string& store = "", const std::string& at = "", const std::string& lang = "") {
    const fs::path data = dir_ / (name + "-data");
    fs::remove_all(data);
    if (!store.empty()) fs::copy(dir_ / store, data, fs::copy_options::recursive);
    const fs::path png = dir_ / (name + ".png");
    std::string args = "--screenshot " + png.string() + " --scene " + scene + " --size " + std::to_string(kWidth) + "x" +
                       std::to_string(kHeight) + " --data-dir " + data.string();
    if (!at.empty()) args += " --at " + at;
    if (!lang.empty()) args += " --lang " + lang;
    EXPECT_TRUE(run(name, args, script)) << name << ": the run failed";
    auto img = eng::gfx::PixelImage::readPng(png.string());
    EXPECT_TRUE(img) << name << ": no picture";
    if (img && std::getenv("TIPTOE_KEEP_SCREENS")) fs::copy_file(png, fs::path(std::getenv("TIPTOE_KEEP_SCREENS")) / (name + ".png"),
                                                                 fs::copy_options::overwrite_existing);
    return img ? std::move(img.value()) : eng::gfx::PixelImage();
  }
  // The colour at a layout point.
  static eng::gfx::Rgba at(const eng::gfx::PixelImage& img, int x, int y) {
    return img.at(x * img.width() / 1280, y * img.height() / 720);
  }
  static ::testing::AssertionResult near(eng::gfx::Rgba got, float r, float g, float b, int tolerance = 24) {
    auto off = [&](std::uint8_t c, float want) { return std::abs(static_cast<int>(c) - static_cast<int>(want * 255 + 0.5f)); };
    if (off(got.r, r) <= tolerance && off(got.g, g) <= tolerance && off(got.b, b) <= tolerance)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), want about ("
                                         << int(r * 255) << ", " << int(g * 255) << ", " << int(b * 255) << ")";
  }
  // Text or a picture in a layout box: many colours, where a flat panel has one or two.
  static int colours(const eng::gfx::PixelImage& img, int x0, int y0, int x1, int y1) {
    std::set<std::uint32_t> seen;
    for (int y = y0; y < y1; y += 2)
      for (int x = x0; x < x1; x += 2) {
        auto c = at(img, x, y);
        seen.insert((c.r / 8u) << 16 | (c.g / 8u) << 8 | c.b / 8u);
      }
    return static_cast<int>(seen.size());
  }

  // Whether any pixel in a layout box is about (r, g, b): thin marks such as rings.
  static bool has(const eng::gfx::PixelImage& img, int x0, int y0, int x1, int y1, float r, float g, float b) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (near(at(img, x, y), r, g, b, 40)) return true;
    return false;
  }

  // Pixels of a layout box where two pictures plainly differ.
  static int differing(const eng::gfx::PixelImage& a, const eng::gfx::PixelImage& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const auto p = at(a, x, y), q = at(b, x, y);
        n += std::abs(p.r - q.r) > 48 || std::abs(p.g - q.g) > 48 || std::abs(p.b - q.b) > 48;
      }
    return n;
  }

  static inline fs::path dir_;
};

TEST_F(MenuScreens, SplashShowsItsBarFillingAndAStatusLine) {
  auto img = shot("splash", "Splash", "", "", "8.5");
  ASSERT_FALSE(img.empty());
  // Outside Russia no banner comes up before the ad SDKs have started, so the bar and its status
  // line keep their own places at the foot of the screen.
  EXPECT_TRUE(near(at(img, 640, 690), 0.09f, 0.1f, 0.13f)) << "no banner: the background";
  EXPECT_TRUE(near(at(img, 300, 562), 0.98f, 0.75f, 0.25f)) << "the bar's filled part";
  EXPECT_TRUE(near(at(img, 1000, 562), 0.23f, 0.24f, 0.26f)) << "the part still to fill";
  EXPECT_TRUE(near(at(img, 40, 40), 0.09f, 0.1f, 0.13f)) << "the background";
  EXPECT_GT(colours(img, 300, 600, 980, 640), 6) << "a status line, under the bar";
  EXPECT_GT(colours(img, 1040, 545, 1130, 580), 6) << "the percentage";
}

TEST_F(MenuScreens, ANewInstallationOpensOnThePrivacyPanel) {
  auto img = shot("privacy", "MainMenu", "{\"frames\": 2}\n");
  ASSERT_FALSE(img.empty());
  EXPECT_TRUE(near(at(img, 640, 220), 0.96f, 0.94f, 0.9f)) << "the panel's card";
  EXPECT_TRUE(near(at(img, 560, 540), 0.2f, 0.68f, 0.38f)) << "the agree button";
  EXPECT_GT(colours(img, 290, 270, 990, 360), 6) << "the consent text";
}

TEST_F(MenuScreens, TheMenuHasItsPlayButtonNameAndAvatar) {
  auto img = shot("menu", "MainMenu", "{\"frames\": 2}\n", "returning");
  ASSERT_FALSE(img.empty());
  EXPECT_TRUE(near(at(img, 500, 400), 0.2f, 0.68f, 0.38f)) << "play";
  EXPECT_TRUE(near(at(img, 40, 40), 0.1f, 0.12f, 0.18f)) << "the background, undimmed";
  EXPECT_GT(colours(img, 50, 50, 130, 130), 10) << "the avatar picture";
  EXPECT_GT(colours(img, 180, 60, 420, 120), 4) << "the name";
}

TEST_F(MenuScreens, ThePickerShowsEveryAvatarWithTheChosenOneFramed) {
  auto img = shot("avatar", "MainMenu", "{\"frames\": 2}\n{\"tap\": \"Menu/MainPage/AvatarBtn\"}\n{\"frames\": 1}\n", "returning");
  ASSERT_FALSE(img.empty());
  EXPECT_TRUE(has(img, 460, 190, 496, 214, 0.98f, 0.75f, 0.2f)) << "the frame on avatar 0";
  EXPECT_FALSE(has(img, 622, 190, 658, 214, 0.98f, 0.75f, 0.2f)) << "and on no other";
  for (auto [x, y] : {std::pair{478, 280}, {640, 280}, {802, 280}, {478, 442}, {640, 442}, {802, 442}})
    EXPECT_GT(colours(img, x - 50, y - 50, x + 50, y + 50), 8) << "a picture at " << x << ", " << y;
}

TEST_F(MenuScreens, TheNameEditorHoldsTheName) {
  auto img = shot("profile", "MainMenu", "{\"frames\": 2}\n{\"tap\": \"Menu/MainPage/NameBtn\"}\n{\"frames\": 1}\n", "returning");
  ASSERT_FALSE(img.empty());
  EXPECT_TRUE(near(at(img, 420, 330), 1, 1, 1)) << "the field";
  EXPECT_GT(colours(img, 560, 300, 720, 360), 4) << "the name in it";
  EXPECT_TRUE(near(at(img, 560, 520), 0.2f, 0.68f, 0.38f)) << "save, enabled";
}

TEST_F(MenuScreens, SettingsShowMusicOffAndLeftHandedOnInOneSwitchLook) {
  auto img = shot("settings", "MainMenu",
                  "{\"frames\": 2}\n{\"tap\": \"Menu/MainPage/SettingsBtn\"}\n{\"tap\": \"Menu/Settings/Card/Music\"}\n"
                  "{\"tap\": \"Menu/Settings/Card/LeftHanded\"}\n{\"frames\": 1}\n",
                  "returning");
  ASSERT_FALSE(img.empty());
  // Every toggle shows one switch: grey with its knob left when off, green when on.
  const float off[3] = {0.6f, 0.63f, 0.65f}, on[3] = {0.18f, 0.65f, 0.35f};
  EXPECT_TRUE(has(img, 400, 208, 480, 232, off[0], off[1], off[2])) << "music's switch off";
  EXPECT_FALSE(has(img, 400, 208, 480, 232, on[0], on[1], on[2])) << "music's switch off";
  EXPECT_TRUE(has(img, 400, 288, 480, 312, on[0], on[1], on[2])) << "sound is still on";
  EXPECT_TRUE(has(img, 980, 448, 1060, 472, on[0], on[1], on[2])) << "left-handed on";
  EXPECT_TRUE(has(img, 980, 368, 1060, 392, off[0], off[1], off[2])) << "inverted look still off";
  EXPECT_TRUE(near(at(img, 900, 220), 0.75f, 0.74f, 0.7f, 30)) << "a sensitivity bar";
}

// The same menu and HUD in Russian and in Japanese: the labels and the objective are drawn
// in the language (other letters where the English ones were), the rest of the frame is the
// same picture.
TEST_F(MenuScreens, TheMenuAndTheHudAreDrawnInRussianAndJapanese) {
  const auto menuEn = shot("menu-en", "MainMenu", "{\"frames\": 2}\n", "returning");
  const auto hudEn = shot("hud-en", "GamePlay", "", "returning", "8");
  ASSERT_FALSE(menuEn.empty() || hudEn.empty());
  for (const char* lang : {"ru", "ja"}) {
    SCOPED_TRACE(lang);
    const auto menu = shot(std::string("menu-") + lang, "MainMenu", "{\"frames\": 2}\n", "returning", "", lang);
    ASSERT_FALSE(menu.empty());
    EXPECT_TRUE(near(at(menu, 500, 400), 0.2f, 0.68f, 0.38f)) << "play, where it was";
    EXPECT_GT(colours(menu, 470, 395, 810, 465), 4) << "a label on play";
    EXPECT_GT(differing(menu, menuEn, 470, 395, 810, 465), 300) << "play's label in the language";
    EXPECT_GT(differing(menu, menuEn, 230, 625, 1050, 675), 300) << "the three buttons at the foot";
    EXPECT_LT(differing(menu, menuEn, 480, 150, 800, 250), 20) << "the title is the game's name";
    EXPECT_LT(differing(menu, menuEn, 30, 30, 150, 150), 20) << "the avatar";
    const auto hud = shot(std::string("hud-") + lang, "GamePlay", "", "returning", "8", lang);
    ASSERT_FALSE(hud.empty());
    EXPECT_GT(colours(hud, 240, 20, 1040, 110), 6) << "an objective on the bar";
    EXPECT_GT(differing(hud, hudEn, 240, 20, 1040, 110), 1000) << "the objective in the language";
    EXPECT_LT(differing(hud, hudEn, 0, 200, 1280, 600), 200) << "the house is the same picture";
  }
}

}  // namespace
