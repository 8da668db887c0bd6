/*
 * Builds navigation meshes from boxes and triangles and checks what they answer: paths, nearest
 * points, raycasts, build errors, input fingerprints and saved bytes. Most tests share a fixture
 * that has already built the door room, so they can query at once or rebuild the same mesh with
 * other input; tests of other shapes build a local mesh. A query needs an earlier successful build
 * or load, and a failed one must leave the previous mesh in place.
 */
#include "engine/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "engine/math/Mathf.h"
#include "engine/navigation/NavTestScenes.h"

namespace eng {
namespace {

using navtest::DoorRoom;

// West of the wall to east of it: the straight line is blocked, the path must use the door.
constexpr Vector3 kWest{-3, 0, -3};
// Both points lie 5 m south of the gap's nearer post at z = 2. Each half of a route through the
// door is therefore at least sqrt(3² + 5²) = 5.83 m, 11.66 m in all against 6 m straight, which is
// why the tests ask for a length above 11.
constexpr Vector3 kEast{3, 0, -3};

class NavMeshTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so the tests may query the mesh
  // without checking first that it was built.
  void SetUp() override { ASSERT_TRUE(mesh.build(room.input()).isOk()); }
  DoorRoom room;
  NavMesh mesh;
};

TEST_F(NavMeshTest, PathGoesThroughTheDoorGap) {
  auto path = mesh.findPath(kWest, kEast);
  ASSERT_TRUE(path.isOk()) << path.error();
  const auto& c = path->corners;
  // A straight path has two corners, its ends; a detour needs at least one more.
  ASSERT_GE(c.size(), 3u);
  EXPECT_FALSE(path->partial);
  EXPECT_TRUE(approxEqual(c.front(), kWest, 0.05f));
  EXPECT_TRUE(approxEqual(c.back(), kEast, 0.05f));
  const float r = mesh.settings().agentRadius;
  for (std::size_t i = 1; i < c.size(); ++i) {
    // Each leg that crosses the wall plane does so inside the gap, clear of its posts.
    if ((c[i - 1].x < 0) == (c[i].x < 0)) continue;
    // t is the fraction of the leg at which it meets x = 0. From x = -0.4 to x = 0.4 it is -0.4 /
    // -0.8 = 0.5, and z is then halfway between the ends. The ends lie on different sides here, so
    // the divisor is not zero.
    const float t = c[i - 1].x / (c[i - 1].x - c[i].x);
    const float z = c[i - 1].z + (c[i].z - c[i - 1].z) * t;
    // The path is that of the agent's centre, so the usable gap is narrower than the door by one
    // radius at each post. With a radius of 0.3 m and 0.1 m of tolerance, z must fall between 2.2
    // and 2.8.
    EXPECT_GE(z, DoorRoom::kDoorMinZ + r - 0.1f);
    EXPECT_LE(z, DoorRoom::kDoorMaxZ - r + 0.1f);
  }
  for (const Vector3& p : c) {
    EXPECT_GE(navtest::footprintDistance(p, room.wallSouth), r - 0.1f);
    EXPECT_GE(navtest::footprintDistance(p, room.wallNorth), r - 0.1f);
  }
  // Up to the door and back down: far longer than the blocked straight line.
  EXPECT_GT(path->length(), 11.0f);
}

TEST_F(NavMeshTest, PathEndsThatAreOffTheMeshFail) {
  // The floor ends 5 m from the origin, so a point 40 m out has no mesh near it. The start and the
  // goal are tried in turn, since either alone must fail the query.
  EXPECT_FALSE(mesh.findPath({40, 0, 0}, kEast).isOk());
  EXPECT_FALSE(mesh.findPath(kWest, {0, 0, 40}).isOk());
  NavMesh empty;
  auto none = empty.findPath(kWest, kEast);
  ASSERT_FALSE(none.isOk());
  EXPECT_NE(none.error().find("no navmesh"), std::string::npos);
}

TEST_F(NavMeshTest, DoorClosedGivesPartialPathEndingAtTheWall) {
  // This rebuild replaces the mesh from SetUp. The extra box fills the gap from z = 2 to z = 3,
  // which leaves two pieces of floor with no link between them.
  ASSERT_TRUE(mesh.build(room.input(/*doorOpen=*/false)).isOk());
  auto path = mesh.findPath(kWest, kEast);
  ASSERT_TRUE(path.isOk()) << path.error();
  // A goal that is on the mesh but out of reach gives a successful result marked partial, unlike
  // an end off the mesh, which is an error. Callers have to check both.
  EXPECT_TRUE(path->partial);
  EXPECT_LT(path->corners.back().x, -DoorRoom::kWallHalfThickness);
}

TEST_F(NavMeshTest, NearestPointSnapsOntoTheMeshWithinTheExtents) {
  // The point is straight above open floor, so snapping should change y alone; that is why x is
  // held to a much tighter tolerance than y.
  auto above = mesh.nearestPoint({-3, 0.5f, -3});
  ASSERT_TRUE(above.has_value());
  EXPECT_NEAR(above->y, 0.0f, 0.06f);
  EXPECT_NEAR(above->x, -3.0f, 1e-3f);

  // Inside the wall: pushed out to agentRadius from its face.
  auto inWall = mesh.nearestPoint({0, 0, -2});
  ASSERT_TRUE(inWall.has_value());
  // The point is on the wall's centre line, equally far from both faces, so either side is a right
  // answer and the sign of x is dropped. The bound is 0.1 + 0.3 - 0.1 = 0.3 m.
  EXPECT_GE(std::fabs(inWall->x), DoorRoom::kWallHalfThickness + mesh.settings().agentRadius - 0.1f);

  EXPECT_FALSE(mesh.nearestPoint({-3, 1.5f, -3}).has_value()) << "1.5 m up is beyond the 1 m vertical extent";
  EXPECT_FALSE(mesh.nearestPoint({30, 0, 0}).has_value());
}

TEST_F(NavMeshTest, RaycastStopsAtTheWallAndPassesTheDoor) {
  auto blocked = mesh.raycast(kWest, kEast);
  ASSERT_TRUE(blocked.isOk()) << blocked.error();
  EXPECT_TRUE(blocked->hit);
  // The ray stops where the mesh ends, one agent radius short of the wall's face: x = -0.1 - 0.3 =
  // -0.4. From the start at x = -3 that is 2.6 m, the distance checked below, and the normal
  // points back towards the start.
  EXPECT_NEAR(blocked->position.x, -DoorRoom::kWallHalfThickness - mesh.settings().agentRadius, 0.1f);
  EXPECT_NEAR(blocked->normal.x, -1.0f, 1e-3f);
  EXPECT_NEAR(blocked->distance, 3.0f - 0.4f, 0.1f);

  // z = 2.5 is the middle of the gap, so the line stays clear of both posts even after the radius
  // is taken off. With nothing hit, the reported position is the end of the ray.
  auto throughDoor = mesh.raycast({-3, 0, 2.5f}, {3, 0, 2.5f});
  ASSERT_TRUE(throughDoor.isOk());
  EXPECT_FALSE(throughDoor->hit);
  EXPECT_TRUE(approxEqual(throughDoor->position, {3, 0, 2.5f}, 0.06f));

  // A start off the mesh is an error, not a ray that hits nothing.
  EXPECT_FALSE(mesh.raycast({30, 0, 0}, kEast).isOk());
}

TEST_F(NavMeshTest, EveryPartitionWithOrWithoutHeightDetailFindsTheDoor) {
  for (NavPartition partition : {NavPartition::Watershed, NavPartition::Monotone, NavPartition::Layers}) {
    // A sample distance of 0 builds without height detail. Each of the six combinations is rebuilt
    // into the same mesh, so a build must also replace the one before it completely.
    for (float detail : {0.6f, 0.0f}) {
      NavMeshSettings s;
      s.partition = partition;
      s.detailSampleDistance = detail;
      ASSERT_TRUE(mesh.build(room.input(), s).isOk());
      auto path = mesh.findPath(kWest, kEast);
      ASSERT_TRUE(path.isOk()) << path.error();
      EXPECT_FALSE(path->partial);
      EXPECT_GT(path->length(), 11.0f) << static_cast<int>(partition) << " detail " << detail;
    }
  }
}

TEST_F(NavMeshTest, FailedBuildKeepsTheMeshItHad) {
  // Taken before the failing build and compared corner by corner without tolerance, so even a
  // slightly different mesh would show.
  const auto before = mesh.findPath(kWest, kEast);
  NavMeshSettings bad;
  bad.cellSize = 0;
  EXPECT_FALSE(mesh.build(room.input(), bad).isOk());
  ASSERT_TRUE(mesh.isValid());
  EXPECT_EQ(mesh.findPath(kWest, kEast)->corners, before.value().corners);
}

// One failing build: the input and settings to try, and a piece of text that the error must
// contain.
struct BadBuild {
  const char* name;
  NavMeshInput input;
  NavMeshSettings settings;
  const char* error;
};

// Starts from a sound 4 x 4 m floor and lets the caller change it, so that the one thing wrong
// with the input is what the edit put there.
NavMeshInput floorPlus(auto&& edit) {
  NavMeshInput in;
  in.addBox({0, -0.1f, 0}, {4, 0.2f, 4});
  edit(in);
  return in;
}

TEST(NavMeshBuildTest, BadInputOrSettingsFailWithAClearError) {
  NavMeshSettings zeroCell;
  zeroCell.cellSize = 0;
  NavMeshSettings nanHeight;
  nanHeight.agentHeight = NAN;
  NavMeshSettings steep;
  steep.maxSlope = 90;
  NavMeshSettings tinyTiles;
  tinyTiles.tileSize = 4;
  NavMeshInput wallOnly;  // a vertical quad: an obstacle with nothing to stand on
  wallOnly.addTriangles(std::vector<Vector3>{{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}},
                        std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
  NavMeshInput hugeSpan;  // 10 km of floor in 0.1 m cells: more tiles than refs can number
  hugeSpan.addBox({0, 0, 0}, {10000, 0.2f, 10000});

  // Boxes are kept apart from the triangle vertices, so the floor from floorPlus adds none. That
  // is why the case with stray indices expects a message about 0 vertices.
  const BadBuild cases[] = {
      {"empty", {}, {}, "no geometry"},
      {"index past vertices", floorPlus([](NavMeshInput& in) { in.indices.insert(in.indices.end(), {0, 1, 2}); }),
       {}, "is past the 0 vertices"},
      {"partial triangle", floorPlus([](NavMeshInput& in) {
         // Both indices name existing vertices, so the count of 2 is the single thing wrong.
         in.vertices = {{0, 0, 0}, {1, 0, 0}};
         in.indices = {0, 1};
       }),
       {}, "multiple of 3"},
      {"nan vertex", floorPlus([](NavMeshInput& in) {
         in.vertices = {{0, NAN, 0}, {1, 0, 0}, {0, 0, 1}};
         in.indices = {0, 2, 1};
       }),
       {}, "not finite"},
      {"zero cell size", floorPlus([](NavMeshInput&) {}), zeroCell, "cellSize"},
      {"nan agent height", floorPlus([](NavMeshInput&) {}), nanHeight, "agentHeight"},
      {"vertical slope limit", floorPlus([](NavMeshInput&) {}), steep, "maxSlope"},
      {"tiny tiles", floorPlus([](NavMeshInput&) {}), tinyTiles, "tileSize"},
      {"nothing walkable", wallOnly, {}, "no walkable surface"},
      {"too many tiles", hugeSpan, {}, "too many"},
  };
  for (const BadBuild& c : cases) {
    // A new mesh for each case: with no earlier build to fall back on, a failure must leave it
    // invalid.
    NavMesh mesh;
    Status s = mesh.build(c.input, c.settings);
    EXPECT_FALSE(s.isOk()) << c.name;
    EXPECT_NE(s.error().find(c.error), std::string::npos) << c.name << ": " << s.error();
    EXPECT_FALSE(mesh.isValid()) << c.name;
    // The fingerprint refuses what the bake refuses before it looks at the geometry's shape.
    const bool shapeOnly = std::string_view(c.error) == "no walkable surface" || std::string_view(c.error) == "too many";
    // The table's error text also decides which cases skip this check. If one of those two
    // messages is reworded in the table, it must be reworded in the comparison above too, or
    // error() is asked of a hash that may have succeeded.
    if (!shapeOnly) {
      EXPECT_NE(NavMesh::inputHash(c.input, c.settings).error().find(c.error), std::string::npos) << c.name;
    }
  }
}

// A baked mesh records the fingerprint of what it was baked from; any change to the geometry
// as the bake reads it, or to a setting the mesh is baked or queried with, gives another one.
TEST_F(NavMeshTest, TheInputHashFollowsTheGeometryAndTheSettings) {
  auto hashed = NavMesh::inputHash(room.input());
  ASSERT_TRUE(hashed.isOk()) << hashed.error();
  const std::uint64_t base = *hashed;
  // The build in SetUp used the same input and default settings, so the fingerprint it stored must
  // equal one computed without building.
  EXPECT_EQ(mesh.builtFrom(), base);

  // Each call starts again from the plain room and default settings, so a hash reflects one edit
  // and not those before it. The box indices used below follow the order in DoorRoom::input(): 0
  // is the floor, 1 the south wall.
  auto edited = [&](auto&& edit) {
    NavMeshInput in = room.input();
    NavMeshSettings s;
    edit(in, s);
    return NavMesh::inputHash(in, s).value();
  };
  const struct {
    const char* name;
    std::uint64_t hash;
  } changed[] = {
      {"a wall 1 mm east", edited([](NavMeshInput& in, NavMeshSettings&) { in.boxes[1].center.x += 0.001f; })},
      {"a wall turned", edited([](NavMeshInput& in, NavMeshSettings&) { in.boxes[1].rotation = Quaternion::euler(0, 1, 0); })},
      {"the floor an obstacle only", edited([](NavMeshInput& in, NavMeshSettings&) { in.boxes[0].walkable = false; })},
      {"a box more", edited([](NavMeshInput& in, NavMeshSettings&) { in.addBox({2, 0.5f, 2}, {1, 1, 1}); })},
      {"a thinner walker", edited([](NavMeshInput&, NavMeshSettings& s) { s.agentRadius = 0.25f; })},
      {"finer cells", edited([](NavMeshInput&, NavMeshSettings& s) { s.cellSize = 0.09f; })},
      {"another partition", edited([](NavMeshInput&, NavMeshSettings& s) { s.partition = NavPartition::Monotone; })},
      {"smaller query box", edited([](NavMeshInput&, NavMeshSettings& s) { s.queryExtents.y = 0.5f; })},
  };
  for (const auto& c : changed) EXPECT_NE(c.hash, base) << c.name;
  EXPECT_EQ(edited([](NavMeshInput&, NavMeshSettings& s) { s.buildThreads = 1; }), base) << "threads change no polygon";
}

// Rotated boxes are walked as rotated, not as their axis-aligned bounds or footprint.
TEST(NavMeshBuildTest, OrientedBoxKeepsItsRotatedFootprint) {
  NavMeshInput in;
  in.addBox({0, -0.1f, 0}, {4, 0.2f, 4}, Quaternion::euler(0, 45, 0));  // a diamond, tips at x = ±2.83
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(in).isOk());
  // A point is inside the diamond while |x| + |z| is at most 2.83. Here the sum is 2.2, inside
  // even after the agent radius is taken off, whereas the unrotated square would end at x = 2.
  auto tip = mesh.nearestPoint({2.2f, 0, 0});
  ASSERT_TRUE(tip.has_value());
  EXPECT_NEAR(tip->x, 2.2f, 0.1f) << "inside the diamond, outside the unrotated square";
  auto corner = mesh.nearestPoint({1.6f, 0, 1.6f});
  ASSERT_TRUE(corner.has_value());
  // The point asked for has x + z = 3.2, inside the unrotated square but outside the diamond.
  // Pulling the diamond's edge in by the 0.3 m radius lowers the largest x + z by 0.3 * sqrt(2) =
  // 0.42, to 2.41; with the tolerance the limit is 2.51.
  EXPECT_LT(corner->x + corner->z, 2.83f - 0.3f * std::sqrt(2.0f) + 0.1f) << "the square's corner is not floor";
}

// A ramp of `degrees` next to a flat floor: walkable only up to maxSlope.
TEST(NavMeshBuildTest, SlopesSteeperThanMaxSlopeAreNotFloor) {
  const struct {
    float degrees;
    bool walkable;
  } cases[] = {{20, true}, {40, true}, {60, false}};
  for (const auto& c : cases) {
    NavMeshInput in;
    in.addBox({-5, -0.1f, 0}, {4, 0.2f, 4});  // keeps the build non-empty
    // The ramp runs 3 m along x, so its height follows from the angle: about 1.09 m at 20 degrees
    // and 5.20 m at 60.
    const float rise = 3.0f * std::tan(c.degrees * mathf::kDeg2Rad);
    in.addTriangles(std::vector<Vector3>{{0, 0, -1.5f}, {0, 0, 1.5f}, {3, rise, 1.5f}, {3, rise, -1.5f}},
                    std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
    NavMesh mesh;
    ASSERT_TRUE(mesh.build(in).isOk()) << c.degrees;
    const Vector3 middle{1.5f, rise / 2, 0};
    auto onRamp = mesh.nearestPoint(middle);
    // A found point is not enough, because nearestPoint accepts whatever mesh lies within the
    // query extents. It must also be within 0.2 m of the ramp's middle to count as the ramp.
    const bool found = onRamp.has_value() && distance(*onRamp, middle) < 0.2f;
    EXPECT_EQ(found, c.walkable) << c.degrees << " degrees";
  }
}

// A platform beside the floor, `height` above it: joined only up to maxClimb (0.3 m).
TEST(NavMeshBuildTest, StepsUpToMaxClimbAreWalked) {
  const struct {
    float height;
    bool joined;
  } cases[] = {{0.1f, true}, {0.25f, true}, {0.5f, false}};
  for (const auto& c : cases) {
    NavMeshInput in;
    in.addBox({-2, -0.1f, 0}, {4, 0.2f, 4});
    // The centre and height are chosen so that the top is at c.height and the bottom stays at
    // -0.1, level with the floor's underside. For 0.25 the centre is 0.075 and the height 0.35,
    // which spans -0.1 to 0.25. The two boxes meet at x = 0.
    in.addBox({2, c.height / 2 - 0.05f, 0}, {4, c.height + 0.1f, 4});
    NavMesh mesh;
    ASSERT_TRUE(mesh.build(in).isOk());
    auto path = mesh.findPath({-3, 0, 0}, {3, c.height, 0});
    ASSERT_TRUE(path.isOk()) << path.error();
    // Both ends are on the mesh whether or not the step can be climbed, so a step that is too high
    // shows as a partial path, not as an error.
    EXPECT_EQ(!path->partial, c.joined) << c.height << " m step";
  }
}

TEST_F(NavMeshTest, SaveLoadRoundTripGivesTheSamePathsAndSettings) {
  // These values differ from the defaults, so a load that kept the new mesh's own settings would
  // be noticed.
  NavMeshSettings custom;
  custom.agentRadius = 0.25f;
  custom.queryExtents = {1.5f, 0.5f, 1.5f};
  custom.partition = NavPartition::Monotone;
  ASSERT_TRUE(mesh.build(room.input(), custom).isOk());
  const std::vector<std::uint8_t> bytes = mesh.save();
  ASSERT_FALSE(bytes.empty());

  NavMesh loaded;
  Status s = loaded.load(bytes);
  ASSERT_TRUE(s.isOk()) << s.error();
  EXPECT_EQ(loaded.settings().agentRadius, 0.25f);
  EXPECT_EQ(loaded.settings().queryExtents, custom.queryExtents);
  EXPECT_EQ(loaded.settings().partition, NavPartition::Monotone);
  EXPECT_EQ(loaded.builtFrom(), NavMesh::inputHash(room.input(), custom).value());
  EXPECT_EQ(loaded.stats().polygons, mesh.stats().polygons);
  for (const auto& [from, to] : {std::pair{kWest, kEast}, std::pair{Vector3{-4, 0, 4}, Vector3{4, 0, -4}}}) {
    auto a = mesh.findPath(from, to);
    auto b = loaded.findPath(from, to);
    ASSERT_TRUE(a.isOk() && b.isOk());
    // Compared exactly: the loaded mesh must hold the same data, not merely a similar shape.
    EXPECT_EQ(a->corners, b->corners);
  }
  EXPECT_EQ(loaded.save(), bytes) << "saving a loaded mesh reproduces the bytes";
}

TEST_F(NavMeshTest, SameInputBakesTheSameBytesOnAnyNumberOfThreads) {
  NavMeshSettings small;
  // A tile is 16 cells of 0.1 m, or 1.6 m wide, so the 10 m floor needs 7 tiles along each side.
  small.tileSize = 16;  // 49 tiles for the threads to race over
  ASSERT_TRUE(mesh.build(room.input(), small).isOk());
  ASSERT_GT(mesh.stats().tiles, 16);
  const auto bytes = mesh.save();
  for (int threads : {1, 3, 0}) {
    // buildThreads must stay out of the saved bytes, or the comparison would fail even where the
    // polygons agree.
    small.buildThreads = threads;
    NavMesh again;
    ASSERT_TRUE(again.build(room.input(), small).isOk());
    EXPECT_EQ(again.save(), bytes) << threads << " threads";
  }
}

TEST_F(NavMeshTest, DamagedBytesAreRefusedAndTheMeshKept) {
  const std::vector<std::uint8_t> good = mesh.save();
  // Returns a copy with a single bit inverted, so the good bytes stay intact for the other cases
  // and the final comparison.
  auto flipped = [&](std::size_t at) {
    auto b = good;
    b[at] ^= 0x40;
    return b;
  };
  auto truncated = good;
  truncated.resize(good.size() / 2);
  auto trailing = good;
  trailing.push_back(0);
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* error;
  } cases[] = {
      {"empty", {}, "too short"},
      {"wrong magic", flipped(0), "not navmesh data"},
      {"newer version", flipped(4), "version"},
      {"truncated", truncated, "truncated"},
      {"trailing byte", trailing, "truncated or has trailing"},
      {"payload bit flip", flipped(good.size() - 7), "checksum"},
  };
  NavMesh loaded;
  ASSERT_TRUE(loaded.load(good).isOk());
  // Takes the same damaged bytes as the loaded mesh but has nothing to keep, so it shows that a
  // refused load does not leave a half-filled mesh that claims to be valid.
  NavMesh never;
  for (const auto& c : cases) {
    Status s = loaded.load(c.bytes);
    EXPECT_FALSE(s.isOk()) << c.name;
    EXPECT_NE(s.error().find(c.error), std::string::npos) << c.name << ": " << s.error();
    EXPECT_TRUE(loaded.isValid()) << c.name;
    EXPECT_FALSE(never.load(c.bytes).isOk()) << c.name;
    EXPECT_FALSE(never.isValid()) << c.name;
  }
  // After all the refusals the mesh must still save to the original bytes, a stricter test than
  // isValid().
  EXPECT_EQ(loaded.save(), good);
}

// Meshes baked before the input hash was recorded (layout version 1: no hash after the
// settings) still load, say they record none, and save back to the same bytes.
TEST_F(NavMeshTest, BytesFromBeforeTheInputHashStillLoad) {
  const std::vector<std::uint8_t> current = mesh.save();
  // Sizes in bytes of the parts in the order they are saved. The hash therefore takes up bytes 84
  // to 91, and the two copies below leave out exactly those.
  constexpr std::size_t kHeader = 16, kSettings = 68, kHash = 8;
  std::vector<std::uint8_t> v1(current.begin(), current.begin() + kHeader + kSettings);
  v1.insert(v1.end(), current.begin() + kHeader + kSettings + kHash, current.end());
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    // Writes the low byte first: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) v1[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  std::uint32_t sum = 2166136261u;  // FNV-1a of the payload
  // The sum covers what follows the header, so it has to be taken after the hash is cut out, while
  // the header fields can be patched afterwards without changing it.
  for (std::size_t i = kHeader; i < v1.size(); ++i) sum = (sum ^ v1[i]) * 16777619u;
  put32(4, 1);
  // The header stores the payload's length, now 8 bytes shorter; the old value would no longer
  // match the data.
  put32(8, static_cast<std::uint32_t>(v1.size() - kHeader));
  put32(12, sum);

  NavMesh old;
  Status s = old.load(v1);
  ASSERT_TRUE(s.isOk()) << s.error();
  EXPECT_FALSE(old.builtFrom().has_value());
  EXPECT_EQ(old.findPath(kWest, kEast)->corners, mesh.findPath(kWest, kEast)->corners);
  // A mesh without a recorded hash has to be written in the older layout again, not upgraded on
  // saving.
  EXPECT_EQ(old.save(), v1);
}

TEST(NavMeshEmptyTest, EmptyMeshAnswersEveryQueryWithAMiss) {
  NavMesh mesh;
  EXPECT_FALSE(mesh.isValid());
  EXPECT_TRUE(mesh.save().empty());
  EXPECT_FALSE(mesh.nearestPoint({}).has_value());
  EXPECT_FALSE(mesh.raycast({}, {1, 0, 0}).isOk());
  EXPECT_EQ(mesh.stats().polygons, 0);
  NavMesh moved = std::move(mesh);
  EXPECT_FALSE(moved.isValid());
}

}  // namespace
}  // namespace eng
