/*
 * Loads a scene from JSON and lets the world's frames move a NavMeshAgent component around a wall,
 * checking the whole chain from surface and colliders to the object's transform.
 */
#include <gtest/gtest.h>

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
  // 1000 frames of 0.02 s allow 40 m at speed 2, while the detour through the door is about 14 m.
  for (int i = 0; i < 1000 && !agent->hasArrived(); ++i) {
    world.runFrames(1, 0.02);
    auto p = agent->transform().position();
    // A frame moves the guard at most 0.04 m, so it cannot jump over this 0.3 m band unseen.
    if (std::abs(p.z) < 0.15f) {
      passedDoor = true;
      EXPECT_GT(p.x, 3.0f) << "crossed the wall line outside the door";
      EXPECT_LT(p.x, 4.0f);
    }
  }
  EXPECT_TRUE(agent->hasArrived());
  EXPECT_TRUE(passedDoor);
  EXPECT_LE(eng::distance(agent->transform().position(), {-3, 0, 3}), 0.2f + 0.1f);
  // The destination stays the requested point, not the place where the stopping distance ended the
  // walk.
  EXPECT_NEAR(agent->destination().x, -3, 0.1f);
}

}  // namespace
