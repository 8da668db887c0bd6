// tiptoe --map end to end: the picture of each level is a real frame (decoded, the size asked
// for, many colours where walls, zones and labels are), and bad input is one line and status 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/gfx/PixelImage.h"

namespace {

namespace fs = std::filesystem;

// Runs the game as a child process through the shell and judges it by its exit status, its
// captured output and the picture it writes. The tests go through tiptoe(), which adds the scene
// and data folders, sends both streams to files and hands their text back in an Outcome. One
// temporary folder serves the whole suite: it is made before the first test and removed after the
// last, so runs share the game's data folder and overwrite the stream files. Pictures are read
// back with PixelImage and checked by counting pixels, not against a stored image.
struct Outcome {
  // Stays -1 for a run that did not exit normally, such as one ended by a signal. A real exit
  // status is 0 to 255, so the two cannot be confused.
  int status = -1;
  std::string out, err;
};

class MapCommand : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test programs that run at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("tiptoe-map-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  static Outcome tiptoe(const std::string& args) {
    // Each run overwrites these two files, so their text is copied into the Outcome before
    // returning. The shell splits the unquoted command, so paths in it must hold no spaces.
    const std::string out = (dir_ / "out").string(), err = (dir_ / "err").string();
    const std::string cmd = std::string(TIPTOE_TIPTOE_EXE) + " " + args + " --scene-dir " TIPTOE_SOURCE_DIR "/scenes --data-dir " +
                            (dir_ / "data").string() + " >" + out + " 2>" + err;
    Outcome r;
    const int st = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
    // 512, and the macros turn it back into 2.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    auto slurp = [](const std::string& f) {
      std::ifstream in(f);
      std::stringstream s;
      s << in.rdbuf();
      return s.str();
    };
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
  }

  static inline fs::path dir_;
};

TEST_F(MapCommand, EachLevelMakesAFullPicture) {
  for (const std::string scene : {"GamePlay", "Rules"}) {
    SCOPED_TRACE(scene);
    const fs::path png = dir_ / (scene + ".png");
    const Outcome r = tiptoe("--map " + png.string() + " --scene " + scene + " --size 480x270");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"map\":"), std::string::npos) << r.out;
    auto img = eng::gfx::PixelImage::readPng(png.string());
    ASSERT_TRUE(img) << img.error();
    EXPECT_EQ(img->width(), 480);
    EXPECT_EQ(img->height(), 270);
    std::set<std::uint32_t> colours;
    int dark = 0;
    for (int y = 0; y < img->height(); ++y)
      for (int x = 0; x < img->width(); ++x) {
        const auto c = img->at(x, y);
        // Packs the channels into one 24-bit key, so (40, 40, 44) becomes 0x28282C. Alpha is left
        // out: pixels that differ only there count once.
        colours.insert(static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b));
        // Adds 1 for an exact match, alpha included, so blended edge pixels do not count as wall.
        dark += c == eng::gfx::Rgba{40, 40, 44, 255};
      }
    EXPECT_GT(colours.size(), 40u) << "walls, zones, labels and their edges";
    EXPECT_GT(dark, 200) << "walls";
  }
}

TEST_F(MapCommand, BadInputIsOneLineAndStatusTwo) {
  struct Case {
    const char* what;
    std::string args, mentions;
  };
  const std::string missingDir = (dir_ / "no-such-folder" / "map.png").string();
  for (const Case& c : {Case{"unknown scene", "--map " + (dir_ / "x.png").string() + " --scene NoSuchLevel", "NoSuchLevel"},
                        Case{"unwritable file", "--map " + missingDir + " --scene Rules", missingDir},
                        Case{"a folder for a file", "--map " + dir_.string() + " --scene Rules", dir_.string()}}) {
    SCOPED_TRACE(c.what);
    const Outcome r = tiptoe(c.args);
    EXPECT_EQ(r.status, 2);
    // Counts line ends, so the message must also finish with one; text without a final newline
    // would count 0 and fail.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(dir_ / "x.png")) << "an unknown scene leaves no file";
}

// Two rooms side by side, red-walled in the west and blue-walled in the east, a grey wall and
// a player between.
const char* const kTwoRooms = R"({"objects": [
  {"name": "Env", "components": [{"type": "RenderEnvironment", "fields": {"ambientColor": [0.6, 0.6, 0.6, 1]}}]},
  {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "fields": {"lightType": 0}}]},
  {"name": "Floor", "position": [0, -0.1, 0], "scale": [16, 0.2, 8],
   "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "fields": {"mesh": "cube"}}]},
  {"name": "Red", "position": [-4, 1.5, 0], "components": [{"type": "Room", "fields": {"size": [8, 3, 8]}}]},
  {"name": "Blue", "position": [4, 1.5, 0], "components": [{"type": "Room", "fields": {"size": [8, 3, 8]}}]},
  WALLS
  {"name": "Player", "layer": 9, "position": [0, 0.85, -3],
   "components": [{"type": "CharacterController"}, {"type": "FirstPersonController"}],
   "children": [{"name": "Camera", "position": [0, 0.6, 0], "components": [{"type": "Camera"}]}]}
]})";

std::string twoRooms() {
  std::string walls;
  int n = 0;
  // Appends one wall centred at (x, z). Height 2.8 about y 1.4 puts its foot at 0. Each entry ends
  // in a comma because the player follows the walls in the array.
  auto wall = [&](float x, float z, float sx, float sz, const char* colour) {
    walls += R"({"name": "Wall)" + std::to_string(n++) + R"(", "layer": 1, "position": [)" + std::to_string(x) + ", 1.4, " +
             std::to_string(z) + R"(], "scale": [)" + std::to_string(sx) + ", 2.8, " + std::to_string(sz) +
             R"(], "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "fields": {"mesh": "cube", "material": {"color": )" +
             colour + "}}}]},\n";
  };
  const char* red = "[0.9, 0.1, 0.1, 1]";
  const char* blue = "[0.1, 0.1, 0.9, 1]";
  // The comma operator makes both calls the loop's body, giving four long walls; the three calls
  // below close the ends and add the divider at x 0, where the two rooms meet.
  for (float z : {-4.0f, 4.0f}) wall(-4, z, 8, 0.2f, red), wall(4, z, 8, 0.2f, blue);
  wall(-8, 0, 0.2f, 8, red);
  wall(8, 0, 0.2f, 8, blue);
  wall(0, 0, 0.2f, 8, "[0.5, 0.5, 0.5, 1]");
  std::string s = kTwoRooms;
  // 5 is the length of the placeholder. Were it absent from the template, replace would throw
  // rather than leave a scene without walls.
  s.replace(s.find("WALLS"), 5, walls);
  return s;
}

TEST_F(MapCommand, ARoomScreenshotLooksAcrossThatRoom) {
  const fs::path scene = dir_ / "TwoRooms.json";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // game reads it.
  std::ofstream(scene) << twoRooms();
  for (const std::string room : {"Red", "Blue"}) {
    SCOPED_TRACE(room);
    const fs::path png = dir_ / (room + ".png");
    const Outcome r = tiptoe("--screenshot " + png.string() + " --scene " + scene.string() + " --room " + room + " --size 160x90");
    ASSERT_EQ(r.status, 0) << r.err;
    auto img = eng::gfx::PixelImage::readPng(png.string());
    ASSERT_TRUE(img) << img.error();
    ASSERT_EQ(img->width(), 160);
    int red = 0, blue = 0;
    for (int y = 0; y < img->height(); ++y)
      for (int x = 0; x < img->width(); ++x) {
        const auto c = img->at(x, y);
        // One channel must exceed twice the other plus 30: (200, 25, 25) passes as 200 > 80, grey
        // (128, 128, 128) fails, and the 30 keeps near-black pixels out.
        red += c.r > 2 * c.b + 30;
        blue += c.b > 2 * c.r + 30;
      }
    // Its own walls fill much of the view; the other room's are out of sight.
    EXPECT_GT(room == "Red" ? red : blue, 160 * 90 / 8);
    // Of 14400 pixels, more than 1800 must show the room's own colour and fewer than 720 the
    // other's.
    EXPECT_LT(room == "Red" ? blue : red, 160 * 90 / 20);
  }
  const Outcome r = tiptoe("--screenshot " + (dir_ / "none.png").string() + " --scene " + scene.string() + " --room Attic");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no room 'Attic' in the scene (its rooms: Red, Blue)"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace
