// Loading OBJ meshes and their MTL palette from an asset folder into the mesh library: small
// files written here, the faults a bad file can have, and the asset tool's real output.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/gfx/MeshAssets.h"

namespace {

namespace fs = std::filesystem;
using eng::Color;
using eng::Vector3;
using eng::gfx::loadMeshAssets;
using eng::gfx::loadObjMesh;
using eng::gfx::MeshData;
using eng::gfx::MeshLibrary;

// Writes small OBJ, MTL and list files into a temporary folder, loads them and checks the
// resulting vertices, colours, bounds and error texts. Single files go through loadObjMesh, which
// returns the mesh or one error. Whole folders go through loadMeshAssets, which fills the shared
// mesh library and reports faults both in its status and in the log. That library lives as long as
// the process, so meshes added by one test stay for the next. The last test runs the real asset
// tool and compares its meshes with the list it wrote.
constexpr const char* kMtl = "newmtl red\nKd 1 0 0\n\nnewmtl blue\nKd 0.2 0.3 0.9\n";

// A face with no material, then a unit quad facing +Z (red, as a polygon) and a triangle
// facing +Y (blue) with normals and texture coordinates, all in the engine's winding.
constexpr const char* kObj = R"(# test mesh
mtllib pal.mtl
o thing
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
v 0 0 1
vn 0 0 1
vn 0 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
f 1 2 5
usemtl red
f 1/1/1 4/4/1 3/3/1 2/2/1
usemtl blue
f 1/1/2 2/2/2 5/4/2
)";

// Each test gets a folder of its own, named after the process and the test, so that runs side by
// side do not touch each other's files.
class MeshAssetsTest : public ::testing::Test {
 protected:
  MeshAssetsTest() {
    dir = fs::temp_directory_path() /
          ("tiptoe_mesh_assets_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears whatever an earlier run with the same process id may have left after a crash, since
    // the destructor would not have run then.
    fs::remove_all(dir);
    fs::create_directories(dir / "meshes");
  }
  ~MeshAssetsTest() override { fs::remove_all(dir); }

  // Replaces the file if it is already there, which the tests use to break and mend a mesh under
  // one path. Binary mode keeps the line ends as written on every platform. The full path is
  // returned because the error texts begin with it.
  std::string put(const std::string& file, const std::string& text) {
    const fs::path p = dir / file;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  // A meshes.json listing `entries` (a JSON array's text).
  void list(const std::string& entries) { put("meshes/meshes.json", R"({"units": "metres", "meshes": )" + entries + "}"); }

  fs::path dir;
};

TEST_F(MeshAssetsTest, AnObjReadsAsTrianglesColouredByTheirMaterial) {
  // The OBJ names its palette without a folder, so the palette has to lie next to it.
  put("meshes/pal.mtl", kMtl);
  auto mesh = loadObjMesh(put("meshes/thing.obj", kObj));
  ASSERT_TRUE(mesh) << mesh.error();
  const MeshData& m = mesh.value();
  // One loose triangle, two from the quad and one blue triangle make four.
  ASSERT_EQ(m.indices.size(), 4u * 3) << "the quad fans into two triangles";
  // Each triangle's corners share the face's material colour and normal.
  const auto corner = [&](std::size_t tri, int k) { return m.vertices[m.indices[tri * 3 + static_cast<std::size_t>(k)]]; };
  const Color red{1, 0, 0}, blue{0.2f, 0.3f, 0.9f};
  // Triangle 0 comes before the first usemtl line and so stays white.
  const Color expected[4] = {Color::white(), red, red, blue};
  for (std::size_t t = 0; t < 4; ++t)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(corner(t, k).color, expected[t]) << "triangle " << t;
  // Corners 1, 2 and 5 give (1, 0, 0) x (0, 0, 1) = (0, -1, 0). The engine's winding points away
  // from the outer side, so the normal is the reverse, +Y.
  EXPECT_EQ(corner(0, 0).normal, (Vector3{0, 1, 0})) << "without normals, from the winding";
  EXPECT_EQ(corner(1, 0).normal, (Vector3{0, 0, 1}));
  EXPECT_EQ(corner(3, 1).normal, (Vector3{0, 1, 0}));
  EXPECT_EQ(corner(1, 1).uv.x, 0);
  // Corner 1 of the quad's first triangle is written 4/4/1, and the fourth texture coordinate is
  // (0, 1). It arrives unchanged, without v being flipped.
  EXPECT_EQ(corner(1, 1).uv.y, 1);
  // The file's winding is the engine's: (b - a) x (c - a) points away from the normal.
  for (std::size_t t = 0; t < 4; ++t) {
    const Vector3 a = corner(t, 0).position, b = corner(t, 1).position, c = corner(t, 2).position;
    // For the first half of the quad, corners 1, 4 and 3 give (0, 1, 0) x (1, 1, 0) = (0, 0, -1),
    // whose dot product with the +Z normal is -1.
    EXPECT_LT(eng::dot(eng::cross(b - a, c - a), corner(t, 0).normal), 0) << "triangle " << t;
  }
  // The quad's texture coordinates grow along +x and +y.
  EXPECT_EQ(corner(1, 0).uAxis, (Vector3{1, 0, 0}));
  EXPECT_EQ(corner(1, 0).vAxis, (Vector3{0, 1, 0}));
}

TEST_F(MeshAssetsTest, NormalsAgainstTheWindingTurnTheFace) {
  // The same triangle written the other way round: its normal still says which side is out.
  auto mesh = loadObjMesh(put("meshes/flip.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n"));
  ASSERT_TRUE(mesh) << mesh.error();
  const auto& v = mesh.value().vertices;
  const auto& i = mesh.value().indices;
  // As written, the corners give (1, 0, 0) x (0, 1, 0) = +Z, along the normal. The result is
  // negative only if the loader has swapped two corners.
  EXPECT_LT(eng::dot(eng::cross(v[i[1]].position - v[i[0]].position, v[i[2]].position - v[i[0]].position), Vector3(0, 0, 1)), 0);
}

TEST_F(MeshAssetsTest, ABadObjFailsWithItsFileLineAndReason) {
  put("meshes/pal.mtl", kMtl);
  const std::string head = "mtllib pal.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvt 0 0\n";  // lines 1-6
  struct Case {
    const char* name;
    std::string text;
    std::string error;  // after "<path>: "
  };
  // Negative indices count back from the latest position: with three read, -1 is the third, -3 the
  // first, and -4 falls before the start. A file with no faces has no single line to blame, so
  // that error carries no line number.
  const Case cases[] = {
      {"position out of range", head + "f 1 2 3\nf 1 2 9\n", "line 8: position 9 is out of range (the file has 3)"},
      {"normal out of range", head + "f 1//1 2//2 3//1\n", "line 7: normal 2 is out of range (the file has 1)"},
      {"texture coordinate out of range", head + "f 1/1 2/3 3/1\n", "line 7: texture coordinate 3 is out of range (the file has 1)"},
      {"index 0", head + "f 0 1 2\n", "line 7: a face index is 0, not a number or out of range"},
      {"relative index before the start", head + "f -1 -2 -4\n", "line 7: a position index points before the first position"},
      {"unknown material", head + "usemtl red\nf 1 2 3\nusemtl green\nf 1 2 3\n", "line 9: no material 'green' in the material files"},
      {"missing material file", "v 0 0 0\nmtllib gone.mtl\n", "line 2: material file 'gone.mtl' cannot be read"},
      {"no faces", head, "no faces"},
      {"empty", "", "no faces"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = put("meshes/bad.obj", c.text);
    auto mesh = loadObjMesh(path);
    ASSERT_FALSE(mesh);
    EXPECT_EQ(mesh.error(), path + ": " + c.error);
  }
  auto missing = loadObjMesh((dir / "meshes/none.obj").string());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), (dir / "meshes/none.obj").string() + ": cannot be read (no such file)");
}

TEST_F(MeshAssetsTest, TheListAddsEachMeshByNameAndABadFileLeavesABoxOfItsBounds) {
  put("meshes/pal.mtl", kMtl);
  put("meshes/thing.obj", kObj);
  put("meshes/broken.obj", "mtllib pal.mtl\nv 0 0 0\nf 1 2 3\n");
  // Only the broken entry lists its bounds, which are what the box is built from when the file
  // cannot be used.
  list(R"([{"name": "test_thing", "file": "meshes/thing.obj"},
           {"name": "test_broken", "file": "meshes/broken.obj", "min": [-0.5, 0, -0.25], "max": [0.5, 2, 0.25]}])");
  // The capture has to exist before the load, or the warning would be missed.
  eng::LogCapture log;
  MeshLibrary& lib = MeshLibrary::instance();
  const eng::Status st = loadMeshAssets(dir.string());
  // One bad file makes the whole status a failure, yet the other meshes are still added. A failed
  // status does not mean an empty library.
  ASSERT_FALSE(st);
  const std::string fault = (dir / "meshes/broken.obj").string() + ": line 3: position 2 is out of range (the file has 1)";
  EXPECT_EQ(st.error(), fault) << "one line for the one bad file";
  EXPECT_EQ(log.count(eng::LogLevel::Warning, "mesh assets: " + fault), 1);

  const int thing = lib.find("Test_Thing");
  ASSERT_GE(thing, 0) << "names are case-insensitive";
  EXPECT_EQ(lib.mesh(thing).indices.size(), 12u);
  const int box = lib.find("test_broken");
  ASSERT_GE(box, 0);
  EXPECT_EQ(lib.mesh(box).bounds.min, (Vector3{-0.5f, 0, -0.25f}));
  EXPECT_EQ(lib.mesh(box).bounds.max, (Vector3{0.5f, 2, 0.25f}));

  // Loaded again with the file mended, the real mesh replaces the stand-in...
  put("meshes/broken.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  EXPECT_TRUE(loadMeshAssets(dir.string()));
  // The mesh is looked up by the id found earlier: a reload swaps the contents and keeps the id,
  // so ids held elsewhere stay valid.
  EXPECT_EQ(lib.mesh(box).indices.size(), 3u);
  // ...but a later fault does not throw the good mesh away.
  put("meshes/broken.obj", "f 1 2 3\n");
  EXPECT_FALSE(loadMeshAssets(dir.string()));
  // Still the three indices of the mended triangle. The box is only used while there is no good
  // mesh under that name.
  EXPECT_EQ(lib.mesh(box).indices.size(), 3u);
}

TEST_F(MeshAssetsTest, AMissingOrBadListAddsNothingAndSaysWhy) {
  const int before = MeshLibrary::instance().count();
  const std::string listPath = (dir / "meshes/meshes.json").string();
  struct Case {
    const char* name;
    const char* text;  // nullptr: no list at all
    std::string error;
  };
  const Case cases[] = {
      {"no folder", nullptr, listPath + ": cannot be read (no such file)"},
      {"not JSON", "{\"meshes\": [\n  {\"name\": \"a\",,}\n]}", listPath + ": parse error at line 2, column 16"},
      {"no list", R"({"units": "metres"})", listPath + ": needs a \"meshes\" list"},
      {"entry without a file", R"({"meshes": [{"name": "a"}]})", listPath + ": mesh 0: needs a \"name\" and a \"file\" string"},
      {"listed file missing", R"({"meshes": [{"name": "a", "file": "meshes/a.obj"}]})",
       (dir / "meshes/a.obj").string() + ": cannot be read (no such file)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes away the list of the case before, so that each case sees only its own.
    fs::remove(listPath);
    if (c.text) put("meshes/meshes.json", c.text);
    eng::LogCapture log;
    const eng::Status st = loadMeshAssets(c.text ? dir.string() : (dir / "nowhere").string());
    ASSERT_FALSE(st);
    const std::string expected = c.text ? c.error : (dir / "nowhere/meshes/meshes.json").string() + ": cannot be read (no such file)";
    // Only the start is compared, so a message may go on with further detail after the expected
    // text.
    EXPECT_EQ(st.error().substr(0, expected.size()), expected) << st.error();
    EXPECT_TRUE(log.contains(expected));
  }
  // The last case lists a file that is missing and gives no bounds, so there is nothing to build a
  // box from and the name is not added at all.
  EXPECT_EQ(MeshLibrary::instance().count(), before);
  EXPECT_GE(MeshLibrary::instance().find("cube"), 0);
}

// The asset tool's own output: every listed mesh loads, at the listed bounds, in palette colours.
TEST_F(MeshAssetsTest, EveryGeneratedMeshLoadsInItsPaletteColours) {
  // Both paths are quoted so that the shell keeps a path with spaces in one piece. The folder is
  // the tool's only argument.
  const std::string cmd = std::string("\"") + TIPTOE_ASSETS_EXE + "\" \"" + dir.string() + "\" >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const eng::Status st = loadMeshAssets(dir.string());
  ASSERT_TRUE(st) << st.error();
  std::ifstream in(dir / "meshes/meshes.json");
  const nlohmann::json listed = nlohmann::json::parse(in);
  // The lower limit keeps the loop below from passing on an empty or cut-down list.
  ASSERT_GE(listed["meshes"].size(), 16u);
  const MeshLibrary& lib = MeshLibrary::instance();
  for (const auto& e : listed["meshes"]) {
    const std::string name = e["name"];
    SCOPED_TRACE(name);
    const int id = lib.find(name);
    ASSERT_GE(id, 0);
    const MeshData& m = lib.mesh(id);
    // The list counts triangles while the mesh stores three indices for each.
    EXPECT_EQ(m.indices.size(), e["triangles"].get<std::size_t>() * 3);
    EXPECT_TRUE(m.flatFaces) << "one normal per face, as written";
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(m.bounds.min[k], e["min"][static_cast<std::size_t>(k)].get<float>(), 1e-3f);
      EXPECT_NEAR(m.bounds.max[k], e["max"][static_cast<std::size_t>(k)].get<float>(), 1e-3f);
    }
  }
  // The table: light wood on top, dark wood legs; nothing left white.
  std::set<std::string> colours;
  // Writing each colour as text with six decimals lets the set fold equal colours together.
  // Comparing the whole set then shows that both woods are used and that no vertex has any other
  // colour.
  for (const auto& v : lib.mesh(lib.find("table")).vertices)
    colours.insert(std::to_string(v.color.r) + " " + std::to_string(v.color.g) + " " + std::to_string(v.color.b));
  EXPECT_EQ(colours, (std::set<std::string>{"0.620000 0.430000 0.260000", "0.360000 0.230000 0.140000"}));
}

}  // namespace
