// Runs the asset tool (tools/asset_gen) end to end into temporary folders and reads back
// what it wrote with the engine's own readers.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/SdlWavReader.h"
#include "engine/math/Vector3.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, which the PNG and same-bytes checks need. A
// file that can't be opened gives an empty string, not an error.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Exit status of the tool run with `args`; its stderr goes to `err`.
int runTool(const std::string& args, std::string* err = nullptr) {
  // The process id keeps test processes that run at the same time out of each other's files.
  const fs::path errFile = fs::temp_directory_path() / ("tiptoe_assets_err_" + std::to_string(::getpid()));
  // args goes to the shell as written, so an empty string runs the tool with no argument at all.
  const std::string cmd = std::string("\"") + TIPTOE_ASSETS_EXE + "\" " + args + " >/dev/null 2>\"" + errFile.string() + "\"";
  const int status = std::system(cmd.c_str());
  if (err) *err = slurp(errFile);
  fs::remove(errFile);
  // std::system gives a wait status, not an exit code: on Linux, exit code 2 arrives as 512 and
  // WEXITSTATUS turns it back into 2. A run ended by a signal, or one that could not be started,
  // gives -1, which no test expects.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One folder the tool wrote, shared by the tests that only read it.
class AssetToolTest : public ::testing::Test {
 protected:
  // Runs once, before the suite's first test. The result is only stored here; SetUp() checks it,
  // so after a failed run each test stops before it reads the folder.
  static void SetUpTestSuite() {
    dir_ = new fs::path(fs::temp_directory_path() / ("tiptoe_assets_" + std::to_string(::getpid())));
    // An old folder of the same name would add files that the manifest doesn't list.
    fs::remove_all(*dir_);
    status_ = runTool(dir_->string());
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
  }
  void SetUp() override { ASSERT_EQ(status_, 0) << "tiptoe_assets failed"; }
  static const fs::path& dir() { return *dir_; }
  static nlohmann::json json(const std::string& file) { return nlohmann::json::parse(slurp(dir() / file)); }

 private:
  static inline fs::path* dir_ = nullptr;
  // Starts at a value other than 0, so a tool that has not run never counts as a success.
  static inline int status_ = -1;
};

// Comparing whole sets works both ways: it catches a listed file that was not written and a
// written file that was not listed.
TEST_F(AssetToolTest, ManifestListsEveryFileWithItsSize) {
  const auto manifest = json("manifest.json");
  std::set<std::string> listed;
  for (const auto& f : manifest["files"]) {
    const std::string path = f["path"];
    listed.insert(path);
    ASSERT_TRUE(fs::is_regular_file(dir() / path)) << path;
    EXPECT_EQ(fs::file_size(dir() / path), f["bytes"].get<std::uintmax_t>()) << path;
  }
  // Paths are made relative to the folder and given forward slashes, so they match the manifest's
  // spelling on any platform.
  std::set<std::string> onDisk;
  for (const auto& e : fs::recursive_directory_iterator(dir()))
    if (e.is_regular_file()) onDisk.insert(fs::relative(e.path(), dir()).generic_string());
  // The manifest does not list itself, so it is taken out before the comparison.
  onDisk.erase("manifest.json");
  EXPECT_EQ(listed, onDisk);
  EXPECT_TRUE(listed.count("README.md"));
}

TEST_F(AssetToolTest, SoundsAreWavFilesOfTheClipsAndTheCatalogueLoads) {
  eng::AudioClipLibrary lib;
  ASSERT_TRUE(lib.loadFile((dir() / "audio/clips.json").string()));
  // Equal sizes, together with the lookup of each synth clip below, mean the catalogue has no clip
  // beyond those.
  EXPECT_EQ(lib.size(), eng::synthClips().size());
  for (const auto& info : eng::synthClips()) {
    SCOPED_TRACE(std::string(info.name));
    const eng::AudioClip* clip = lib.find(info.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length, info.length);
    auto pcm = eng::loadWavFile((dir() / clip->file).string());
    ASSERT_TRUE(pcm) << pcm.error();
    EXPECT_EQ(pcm->sampleRate, eng::kMixRate);
    EXPECT_EQ(pcm->channels, info.channels);
    // Rounded rather than cut off, because a float length times the rate can land just below a
    // whole number and lose a frame.
    EXPECT_EQ(pcm->frames(), static_cast<std::size_t>(std::lround(info.length * eng::kMixRate)));
  }
}

// An OBJ file's groups: their vertices and their triangles (as positions) with normals.
struct ObjGroup {
  std::vector<eng::Vector3> vertices;
  // Corners are copied as positions because OBJ indices count through the whole file, not within a
  // group. The normal is that of the first corner.
  struct Face {
    eng::Vector3 a, b, c, normal;
  };
  std::vector<Face> faces;
};

TEST_F(AssetToolTest, MeshesAreWellFormedObjWithTheEnginesWinding) {
  const char* const expected[] = {"table",          "chair",          "bed",           "door",          "drawer",
                                  "oven",           "oven_door",      "keypad_lock",   "meat",          "mop",
                                  "dog_bowl",       "ceiling_lamp",   "pendant_lamp",  "lamp",           "bulb",          "keys",          "parent_idle",
                                  "parent_walking", "parent_sitting", "parent_attack", "dog_idle",      "dog_attack",
                                  "dog_eating"};
  // Names are cut after the seven characters of "newmtl ", and each usemtl line in the meshes must
  // name one of them.
  std::set<std::string> materials;
  {
    std::istringstream mtl(slurp(dir() / "meshes/palette.mtl"));
    for (std::string line; std::getline(mtl, line);)
      if (line.rfind("newmtl ", 0) == 0) materials.insert(line.substr(7));
  }
  const auto index = json("meshes/meshes.json");
  // Stops the test on a wrong count, so the loop can index both lists by m; the order must match
  // as well.
  ASSERT_EQ(index["meshes"].size(), std::size(expected));
  for (std::size_t m = 0; m < std::size(expected); ++m) {
    const auto& entry = index["meshes"][m];
    SCOPED_TRACE(expected[m]);
    ASSERT_EQ(entry["name"], expected[m]);
    std::istringstream obj(slurp(dir() / entry["file"].get<std::string>()));
    std::vector<eng::Vector3> v, vn;
    std::size_t vt = 0;
    std::vector<ObjGroup> groups;
    int triangles = 0;
    for (std::string line; std::getline(obj, line);) {
      std::istringstream s(line);
      std::string key;
      s >> key;
      if (key == "v" || key == "vn") {
        eng::Vector3 p;
        s >> p.x >> p.y >> p.z;
        (key == "v" ? v : vn).push_back(p);
        // Goes to the group opened last, so a "g" line must come before the first vertex; back()
        // on an empty list is undefined.
        if (key == "v") groups.back().vertices.push_back(p);
      } else if (key == "vt") {
        ++vt;
      } else if (key == "g") {
        groups.emplace_back();
      } else if (key == "usemtl") {
        std::string name;
        s >> name;
        EXPECT_TRUE(materials.count(name)) << name;
      } else if (key == "f") {
        std::size_t iv[3], it[3], in[3];
        char slash;
        // A corner such as 3/1/2 gives position 3, texture coordinate 1 and normal 2. One without
        // a texture coordinate, 3//2, makes the stream fail, and the next line reports it.
        for (int k = 0; k < 3; ++k) s >> iv[k] >> slash >> it[k] >> slash >> in[k];
        ASSERT_TRUE(s) << line;
        for (int k = 0; k < 3; ++k) {
          // OBJ indices start at 1, so 0 is out of range and 1 is subtracted below. The upper
          // limits are the counts read so far, so a face may only use elements that stand before
          // it in the file.
          ASSERT_TRUE(iv[k] >= 1 && iv[k] <= v.size() && it[k] >= 1 && it[k] <= vt && in[k] >= 1 && in[k] <= vn.size())
              << line;
        }
        groups.back().faces.push_back({v[iv[0] - 1], v[iv[1] - 1], v[iv[2] - 1], vn[in[0] - 1]});
        ++triangles;
      }
    }
    EXPECT_EQ(triangles, entry["triangles"].get<int>());
    // A plain box has 12 triangles, so each mesh must be more than one box.
    EXPECT_GT(triangles, 12);
    EXPECT_NEAR(entry["min"][1].get<double>(), 0.0, 1e-3) << "stands on the floor";
    // Every group is one convex primitive: its faces' normals point away from its middle,
    // and their winding, left-handed, has (b - a) x (c - a) pointing in.
    for (const ObjGroup& g : groups) {
      // The average of a convex shape's vertices lies inside it, so an outward normal has a
      // positive dot product with the way from there to the face's centre.
      eng::Vector3 mid;
      for (const auto& p : g.vertices) mid += p;
      mid = mid / static_cast<float>(g.vertices.size());
      for (const auto& f : g.faces) {
        const eng::Vector3 centre = (f.a + f.b + f.c) / 3.0f;
        EXPECT_GT(eng::dot(f.normal, centre - mid), 0.0f);
        // For a = (0,0,1), b = (0,1,1), c = (1,0,1) with normal (0,0,1), the cross product is
        // (0,0,-1) and the dot product -1, so the winding passes.
        EXPECT_LT(eng::dot(eng::cross(f.b - f.a, f.c - f.a), f.normal), 0.0f);
      }
    }
  }
}

// Width, height and colour type from a PNG's IHDR chunk; 0s when it is not a PNG.
struct PngHeader {
  unsigned width = 0, height = 0, colourType = 0;
};
PngHeader pngHeader(const std::string& bytes) {
  // The signature takes bytes 0 to 7, the chunk's length 8 to 11 and its name 12 to 15. Width
  // starts at 16, height at 20, and the colour type is byte 25, hence at least 26 bytes.
  if (bytes.size() < 26 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0) return {};
  const auto be32 = [&](std::size_t at) {
    unsigned v = 0;
    // Highest byte first: 00 00 00 40 in hex gives 64. Without the cast, a byte above 7F could be
    // negative and spoil the higher bits.
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {be32(16), be32(20), static_cast<unsigned char>(bytes[25])};
}

TEST_F(AssetToolTest, PicturesArePngsOfTheirSizes) {
  const std::map<std::string, unsigned> sizes = {
      {"textures/wood.png", 64},   {"textures/tiles.png", 64},   {"textures/wallpaper.png", 64},
      {"avatars/avatar_0.png", 128}, {"avatars/avatar_1.png", 128}, {"avatars/avatar_2.png", 128},
      {"avatars/avatar_3.png", 128}, {"avatars/avatar_4.png", 128}, {"avatars/avatar_5.png", 128},
      {"icons/key.png", 64},       {"icons/meat.png", 64},       {"icons/bulb.png", 64},
      {"icons/ad_badge.png", 64},  {"icons/mop.png", 64},        {"icons/dust.png", 64},
  };
  // A missing file or one that is no PNG comes back as zeros, so it fails these checks too.
  for (const auto& [file, size] : sizes) {
    const PngHeader h = pngHeader(slurp(dir() / file));
    EXPECT_EQ(h.width, size) << file;
    EXPECT_EQ(h.height, size) << file;
    EXPECT_EQ(h.colourType, 6u) << file << " is RGBA";
  }
}

TEST_F(AssetToolTest, RunningAgainWritesTheSameBytes) {
  const fs::path again = fs::temp_directory_path() / ("tiptoe_assets_again_" + std::to_string(::getpid()));
  fs::remove_all(again);
  ASSERT_EQ(runTool(again.string()), 0);
  int compared = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir())) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), dir());
    // A file the second run left out reads as empty and so differs. Comparing inside EXPECT_TRUE
    // makes a failure print the path instead of the binary contents.
    EXPECT_TRUE(slurp(e.path()) == slurp(again / rel)) << rel;
    ++compared;
  }
  // Keeps the test from passing because the walk found little or nothing to compare.
  EXPECT_GT(compared, 40);
  fs::remove_all(again);
}

TEST(AssetToolCommandLine, UsageAndUnwritableFoldersFail) {
  std::string err;
  EXPECT_EQ(runTool("", &err), 2);
  EXPECT_NE(err.find("usage: tiptoe_assets <output folder>"), std::string::npos) << err;
  // A plain file stands where the parent folder should be, so creating the folder fails whatever
  // rights the test runs with.
  const fs::path file = fs::temp_directory_path() / ("tiptoe_assets_file_" + std::to_string(::getpid()));
  std::ofstream(file) << "not a folder";
  EXPECT_EQ(runTool((file / "out").string(), &err), 1);
  EXPECT_NE(err.find("tiptoe_assets: " + (file / "out").string()), std::string::npos) << err;
  fs::remove(file);
}

}  // namespace
