/*
 * Loads small JSON scenes into a World and steps it in frames of 0.02 s to check that a
 * NavMeshAgent finds and walks the mesh that a NavMeshSurface provides. One test steers the agent
 * through the single gap in a wall; the other writes a bakedFile into the same scene text and
 * checks what is logged or refused. After a scene loads, one frame is run before the agent is
 * asked whether it stands on the mesh.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshComponents.h"

namespace {

// A 10 x 10 m floor with a wall across z = 0 and a door gap at x in [3, 4].
const char* kRoom = R"({"objects": [
  {"name": "Nav", "components": [{"type": "NavMeshSurface"}]},
  {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [10, 0.2, 10], "isStatic": true}}]},
  {"name": "WallL", "position": [-1.5, 1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [9, 2, 0.2], "isStatic": true}}]},
  {"name": "WallR", "position": [4.5, 1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 0.2], "isStatic": true}}]},
  {"name": "Guard", "position": [-3, 0, -3], "components": [{"type": "NavMeshAgent", "fields": {"speed": 2, "stoppingDistance": 0.2}}]}
]})";

TEST(NavMeshAgentComponent, WalksThroughTheDoorToAPointBehindTheWallAndArrives) {
  eng::World world;
  ASSERT_TRUE(world.scenes().loadFromText(kRoom, "room.json"));
  world.runFrames(1, 0.02);
  auto* agent = world.find("Guard")->getComponent<eng::NavMeshAgent>();
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({-3, 0, 3}));
  EXPECT_FALSE(agent->hasArrived());
  bool passedDoor = false;
  // At speed 2 a frame moves the agent about 0.04 m, so the 0.3 m band tested around z = 0 catches
  // several positions and the crossing cannot slip between two frames. The cap of 1000 frames is
  // 20 s of game time and ends the loop if the agent gets stuck.
  for (int i = 0; i < 1000 && !agent->hasArrived(); ++i) {
    world.runFrames(1, 0.02);
    auto p = agent->transform().position();
    if (std::abs(p.z) < 0.15f) {
      passedDoor = true;
      EXPECT_GT(p.x, 3.0f) << "crossed the wall line outside the door";
      EXPECT_LT(p.x, 4.0f);
    }
  }
  EXPECT_TRUE(agent->hasArrived());
  EXPECT_TRUE(passedDoor);
  // The first 0.2 is the scene's stoppingDistance; the other 0.1 m is slack.
  EXPECT_LE(eng::distance(agent->transform().position(), {-3, 0, 3}), 0.2f + 0.1f);
  EXPECT_NEAR(agent->destination().x, -3, 0.1f);
}

// A bakedFile that names no file inside the scene folder: a folder, a link out of it, or a
// name that climbs out. The first two fall back to building the mesh, with one warning that
// says why; the last is refused when the scene loads.
TEST(NavMeshAgentComponent, ABakedFileThatIsNoFileInTheSceneFolderIsBuiltInstead) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run side by side from sharing, and deleting, one
  // folder.
  const fs::path dir = fs::path(testing::TempDir()) / ("baked-" + std::to_string(::getpid()));
  // The last part of the path becomes a folder too, so the name exists but cannot be read as a
  // file.
  fs::create_directories(dir / "navmesh" / "Room.navmesh");
  fs::create_symlink("/etc/hostname", dir / "navmesh" / "Out.navmesh");
  eng::Log::setStderr(false);
  auto room = [](const std::string& baked) {
    std::string s = kRoom;
    const std::string plain = R"({"type": "NavMeshSurface"})";
    // The search text must match the component as kRoom spells it: if it is not found, replace()
    // throws std::out_of_range.
    return s.replace(s.find(plain), plain.size(), R"({"type": "NavMeshSurface", "fields": {"bakedFile": ")" + baked + "\"}}");
  };
  const struct {
    const char* baked;
    std::string expected;
  } fallbacks[] = {
      {"navmesh/Room.navmesh", (dir / "navmesh/Room.navmesh").string() + ": cannot be read: is a directory; building it instead"},
      {"navmesh/Out.navmesh", "NavMeshSurface.bakedFile \"navmesh/Out.navmesh\" leads out of the folder"},
  };
  for (const auto& c : fallbacks) {
    eng::World world;
    world.scenes().setSceneDirectory(dir.string());
    eng::LogCapture log;
    ASSERT_TRUE(world.scenes().loadFromText(room(c.baked), "room.json"));
    world.runFrames(1, 0.02);
    EXPECT_TRUE(world.find("Guard")->getComponent<eng::NavMeshAgent>()->isOnNavMesh()) << c.baked;
    ASSERT_EQ(log.lines().size(), 1u) << c.baked;
    EXPECT_NE(log.lines()[0].message.find(c.expected), std::string::npos) << log.lines()[0].message;
  }
  // No frame is run here, because the refusal has to come from loadFromText itself.
  eng::World world;
  auto refused = world.scenes().loadFromText(room("../elsewhere.navmesh"), "room.json");
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("NavMeshSurface.bakedFile: must not step out of the folder"), std::string::npos)
      << refused.error();
  eng::Log::setStderr(true);
  fs::remove_all(dir);
}

}  // namespace
