// The level's plan: what each kind of scene object becomes, the picture drawn from it, and
// where a room is photographed from. Each test builds its own few objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/map/LevelMap.h"
#include "game/tools/ToolBoot.h"

namespace {

using eng::Vector2;
using Tamsel::LevelPlan;
using Tamsel::ZoneKind;

// A wall, a floor, a table, a door, a ceiling, one room, three zones, three tasks, the father
// with his seat, the player, and the spawn and cleaning points.
const char* const kLevel = R"([
  {"name": "Floor", "position": [0, -0.1, 0], "scale": [10, 0.2, 8], "components": [{"type": "BoxCollider"}]},
  {"name": "Ceiling", "position": [0, 2.9, 0], "scale": [10, 0.2, 8], "components": [{"type": "BoxCollider"}]},
  {"name": "Wall", "layer": 1, "position": [0, 1.4, 4], "scale": [10, 2.8, 0.2], "components": [{"type": "BoxCollider"}]},
  {"name": "Table", "layer": 1, "position": [2, 0.4, 1], "rotation": [0, 90, 0], "scale": [2, 0.8, 1],
   "components": [{"type": "BoxCollider"}]},
  {"name": "Door", "layer": 8, "position": [-4, 1, 3.9], "scale": [1, 2, 0.1], "components": [{"type": "BoxCollider"}]},
  {"name": "Meat", "layer": 8, "position": [3, 0.9, -2], "scale": [0.2, 0.1, 0.2],
   "components": [{"type": "BoxCollider"}, {"type": "Outline"}]},
  {"name": "Kitchen", "position": [2, 1.5, 0], "components": [{"type": "Room", "fields": {"size": [6, 3, 8]}}]},
  {"name": "Hint", "position": [-3, 1, -3], "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "Hint"}]},
  {"name": "DogZone", "position": [-3, 1, 2], "scale": [2, 2, 2],
   "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "Dog"}]},
  {"name": "Tasks", "children": [
    {"name": "Task0", "components": [{"type": "Task", "fields": {"taskNumber": 0, "outlines": ["Meat:Outline"]}}]},
    {"name": "Task1", "active": false, "components": [{"type": "Task", "fields": {"taskNumber": 1}}], "children": [
      {"name": "Zone", "position": [-1, 1, -3], "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "TaskZone", "fields": {"taskNumber": 1}}]}]},
    {"name": "Task2", "components": [{"type": "Task", "fields": {"taskNumber": 2}}]}]},
  {"name": "Seat", "position": [-4, 0, -3]},
  {"name": "Way1", "position": [4, 0, -3]},
  {"name": "Father", "layer": 10, "position": [-4, 0, -3], "components": [
    {"type": "CapsuleCollider"}, {"type": "Parent", "fields": {"parentType": "Father", "waypoints": ["Seat", "Way1"]}}]},
  {"name": "Player", "layer": 9, "position": [0, 0.85, -3], "components": [{"type": "CharacterController"}]},
  {"name": "SpawnPoint", "position": [0, 0.85, -3.5]},
  {"name": "CleaningPoint", "position": [4, 0.85, 3]},
  {"name": "Managers", "components": [{"type": "ActivityManager", "fields": {"defaultPoint": "SpawnPoint"}},
                                      {"type": "GameManager", "fields": {"cleaningPoint": "CleaningPoint"}}]}
])";

class LevelMap : public ::testing::Test {
 protected:
  LevelMap() : previousStore_(eng::Prefs::install(eng::makeMemoryStore())) {
    auto st = Tamsel::tools::bootWorld(world, {TIPTOE_SOURCE_DIR "/scenes", nullptr});
    EXPECT_TRUE(st) << st.error();
  }
  ~LevelMap() override { eng::Prefs::install(std::move(previousStore_)); }

  LevelPlan load(const std::string& objects) {
    auto r = world.scenes().loadFromText(nlohmann::json{{"objects", nlohmann::json::parse(objects)}}.dump(), "level.json");
    EXPECT_TRUE(r) << r.error();
    return Tamsel::readLevelPlan(world);
  }

  static std::vector<std::string> names(const std::vector<Tamsel::PlanShape>& shapes) {
    std::vector<std::string> out;
    for (const auto& s : shapes) out.push_back(s.name);
    return out;
  }

  static const eng::gfx::FontAtlas& font() {
    static const auto atlas = eng::gfx::FontAtlas::build();
    EXPECT_TRUE(atlas) << atlas.error();
    return atlas.value();
  }

  eng::World world;

 private:
  std::unique_ptr<eng::KeyValueStore> previousStore_;
};

TEST_F(LevelMap, SortsTheSolidsByHeightAndLayer) {
  const LevelPlan p = load(kLevel);
  EXPECT_EQ(names(p.floors), std::vector<std::string>{"Floor"});
  EXPECT_EQ(names(p.walls), std::vector<std::string>{"Wall"});
  EXPECT_EQ(names(p.furniture), std::vector<std::string>{"Table"});
  EXPECT_EQ(names(p.items), (std::vector<std::string>{"Door", "Meat"}));
  // The table is turned a quarter: 1 m along x, 2 m along z.
  ASSERT_EQ(p.furniture[0].outline.size(), 4u);
  float minX = 99, maxX = -99, minZ = 99, maxZ = -99;
  for (Vector2 v : p.furniture[0].outline) {
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minZ = std::min(minZ, v.y), maxZ = std::max(maxZ, v.y);
  }
  EXPECT_NEAR(maxX - minX, 1.0f, 1e-4f);
  EXPECT_NEAR(maxZ - minZ, 2.0f, 1e-4f);
  // The floor's extent is what the picture shows.
  EXPECT_NEAR(p.min.x, -5, 1e-4f);
  EXPECT_NEAR(p.max.y, 4, 1e-4f);
}

TEST_F(LevelMap, ReadsZonesTasksRoomsAndPoints) {
  const LevelPlan p = load(kLevel);
  std::multiset<ZoneKind> kinds;
  for (const auto& z : p.zones) kinds.insert(z.kind);
  EXPECT_EQ(kinds, (std::multiset<ZoneKind>{ZoneKind::Hint, ZoneKind::DogZone, ZoneKind::TaskZone}));
  ASSERT_EQ(p.rooms.size(), 1u);
  EXPECT_EQ(p.rooms[0].name, "Kitchen");
  // Task 0 at its outlined meat; task 1 at its zone although the task is not current; task 2
  // has no place at all.
  ASSERT_EQ(p.tasks.size(), 2u);
  EXPECT_EQ(p.tasks[0].number, 0);
  EXPECT_EQ(p.tasks[0].at, (Vector2{3, -2}));
  EXPECT_EQ(p.tasks[1].number, 1);
  EXPECT_EQ(p.tasks[1].at, (Vector2{-1, -3}));
  ASSERT_EQ(p.walkers.size(), 1u);
  EXPECT_TRUE(p.walkers[0].father);
  EXPECT_EQ(p.walkers[0].waypoints, (std::vector<Vector2>{{-4, -3}, {4, -3}}));
  EXPECT_EQ(p.spawn, (Vector2{0, -3.5f}));
  EXPECT_EQ(p.cleaning, (Vector2{4, 3}));
}

TEST_F(LevelMap, DrawsThePlanNorthUpWithALegend) {
  const LevelPlan p = load(kLevel);
  const auto img = Tamsel::drawLevelPlan(p, 640, 360, font(), "Test");
  ASSERT_EQ(img.width(), 640);
  ASSERT_EQ(img.height(), 360);
  // Where a world point lands: the plan (12 x 10 m with its margin) fills the height.
  const float scale = (360.0f - 2 * 8) / 10;
  const float areaW = 640 - std::clamp(640 * 0.26f, 72.0f, 128.0f) - 16;
  const float left = 8 + (areaW - 12 * scale) / 2;
  auto px = [&](float x, float z) { return img.at(static_cast<int>(left + (x + 6) * scale), static_cast<int>(8 + (5 - z) * scale)); };
  const eng::gfx::Rgba wall{40, 40, 44, 255};
  EXPECT_EQ(px(-2, 4), wall) << "the north wall at the top";
  EXPECT_NE(px(-2, -3.9f), wall) << "no wall in the south";
  EXPECT_EQ(px(0, -3.5f).g, 170) << "the spawn point";
  // The legend's column holds text: light pixels on its dark ground.
  int light = 0;
  for (int y = 0; y < 360; ++y)
    for (int x = 520; x < 640; ++x) light += img.at(x, y).r > 200;
  EXPECT_GT(light, 50);
}

TEST_F(LevelMap, AnEmptyLevelStillDraws) {
  const LevelPlan p = load("[]");
  EXPECT_EQ(p.min, p.max);
  const auto img = Tamsel::drawLevelPlan(p, 64, 48, font(), "Empty");
  EXPECT_EQ(img.width(), 64);
}

TEST_F(LevelMap, ARoomIsSeenFromItsFirstClearCorner) {
  // The north-east corner of the kitchen (4.4, 3.4) is taken by a cupboard; the north-west one
  // is clear. The room's box reaches 3 m below the floor, which stays where the floor is.
  LevelPlan p = load(R"([
    {"name": "Floor", "position": [0, -0.1, 0], "scale": [12, 0.2, 10], "components": [{"type": "BoxCollider"}]},
    {"name": "Kitchen", "position": [2, 0, 0], "components": [{"type": "Room", "fields": {"size": [6, 6, 8]}}]},
    {"name": "Cupboard", "layer": 1, "position": [4.5, 0.9, 3.5], "scale": [1, 1.8, 1], "components": [{"type": "BoxCollider"}]}
  ])");
  ASSERT_EQ(p.rooms.size(), 1u);
  const Tamsel::RoomView v = Tamsel::roomView(p, p.rooms[0]);
  EXPECT_NEAR(v.eye.x, -0.4f, 1e-4f);
  EXPECT_NEAR(v.eye.z, 3.4f, 1e-4f);
  EXPECT_NEAR(v.eye.y, 0, 1e-4f);
  EXPECT_EQ(v.target, (eng::Vector3{2, 0.9f, 0}));
  // Facing the middle: south-east, between +X (90) and -Z (180).
  EXPECT_NEAR(v.yaw, std::atan2(2.4f, -3.4f) * 57.2957795f, 1e-3f);
}

}  // namespace
