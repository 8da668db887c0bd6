/*
 * Drives a NavAgent over a baked mesh in fixed steps and checks where it goes, how fast, and what
 * makes it give up a path. The fixture bakes a room cut in two by a wall with a door and warps the
 * agent to the west side. A test then sets a destination and calls update() until hasPath() turns
 * false. That alone does not mean success, since a path also ends when it is reset or the mesh
 * changes, so hasArrived() is checked as well. The agent refers to the fixture's mesh, so
 * rebuilding or emptying that mesh in place affects an agent already walking.
 */
#include "engine/navigation/NavAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/math/Mathf.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavTestScenes.h"

namespace eng {
namespace {

using navtest::DoorRoom;

constexpr float kDt = 1.0f / 60.0f;
constexpr Vector3 kWest{-3, 0, -3};
constexpr Vector3 kEast{3, 0, -3};

class NavAgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mesh.build(room.input()).isOk());
    agent = NavAgent(mesh);
    ASSERT_TRUE(agent.warp(kWest));
  }
  // Steps until the agent has no path, at most `seconds`; returns the steps taken.
  int walk(float seconds = 60) {
    // The cap, 3600 steps for the default 60 s, keeps a stuck agent from hanging the test. The
    // count alone does not show which condition ended the loop, so callers check hasArrived()
    // afterwards.
    int steps = 0;
    while (agent.hasPath() && steps < seconds / kDt) {
      agent.update(kDt);
      ++steps;
    }
    return steps;
  }

  DoorRoom room;
  NavMesh mesh;
  NavAgent agent;
};

TEST_F(NavAgentTest, WalksThroughTheDoorNeverThroughTheWall) {
  ASSERT_TRUE(agent.setDestination(kEast));
  const float r = mesh.settings().agentRadius;
  // The previous position is kept to spot the step on which x changes sign, which is the crossing
  // of the wall's centre plane at x = 0.
  Vector3 last = agent.position();
  bool crossed = false;
  for (int i = 0; i < 60 * 60 && agent.hasPath(); ++i) {
    agent.update(kDt);
    const Vector3 p = agent.position();
    // The mesh is inset by the agent radius, and 0.1 m, one default cell, is allowed for rounding
    // to the grid. With a radius of 0.3 the agent must stay 0.2 m clear.
    ASSERT_GE(navtest::footprintDistance(p, room.wallSouth), r - 0.1f) << "step " << i;
    ASSERT_GE(navtest::footprintDistance(p, room.wallNorth), r - 0.1f) << "step " << i;
    ASSERT_NEAR(p.y, 0.0f, 0.06f) << "stays on the floor";
    if ((last.x < 0) != (p.x < 0)) {
      crossed = true;
      EXPECT_GT(p.z, DoorRoom::kDoorMinZ);
      EXPECT_LT(p.z, DoorRoom::kDoorMaxZ);
    }
    last = p;
  }
  EXPECT_TRUE(crossed);
  EXPECT_TRUE(agent.hasArrived());
  EXPECT_TRUE(approxEqual(agent.position(), kEast, 0.05f));
}

TEST_F(NavAgentTest, ArrivesWithinStoppingDistanceAndStops) {
  for (float stop : {0.0f, 0.5f, 2.0f}) {
    // The earlier round left the agent near the goal, so it goes back to the start to give each
    // stopping distance the same 6 m walk.
    ASSERT_TRUE(agent.warp(kWest));
    agent.settings().stoppingDistance = stop;
    const Vector3 goal{-3, 0, 3};  // straight north on the west side
    ASSERT_TRUE(agent.setDestination(goal));
    EXPECT_FALSE(agent.hasArrived()) << stop;
    walk();
    EXPECT_TRUE(agent.hasArrived()) << stop;
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LE(agent.remainingDistance(), stop);
    // Checked from both sides: for a stop of 2 the agent must halt near z = 1, neither nearer the
    // goal nor farther from it.
    EXPECT_NEAR(distance(agent.position(), agent.destination()), stop, 0.01f) << "stops short by the distance";
    EXPECT_EQ(agent.velocity(), Vector3{});
    const Vector3 rest = agent.position();
    agent.update(kDt);
    EXPECT_EQ(agent.position(), rest) << "stays put once arrived";
  }
}

TEST_F(NavAgentTest, AcceleratesToSpeedAndBrakesIntoTheEnd) {
  // A reference into the agent, so these writes change the settings it moves by.
  NavAgentSettings& s = agent.settings();
  s.speed = 2.0f;
  s.acceleration = 4.0f;
  ASSERT_TRUE(agent.setDestination({-3, 0, 4}));
  // From rest, one step adds 4 / 60, about 0.067 m/s.
  agent.update(kDt);
  EXPECT_NEAR(agent.velocity().length(), s.acceleration * kDt, 1e-4f) << "one step of acceleration";
  float top = 0;
  float lastSpeed = 0;
  while (agent.hasPath()) {
    // Taken before the update, because the braking limit v² <= 2·a·d concerns the distance left
    // when the speed was chosen. At a = 4 with 0.5 m left, that limit is 2 m/s.
    const float before = agent.remainingDistance();
    lastSpeed = agent.velocity().length();
    agent.update(kDt);
    const float v = agent.velocity().length();
    top = std::max(top, v);
    ASSERT_LE(v, s.speed + 1e-4f);
    ASSERT_LE(std::fabs(v - lastSpeed), s.acceleration * kDt + 1e-4f) << "no jumps in speed";
    if (agent.hasPath()) {
      // Never faster than a stop at `acceleration` allows from here.
      ASSERT_LE(v * v, 2 * s.acceleration * before + 1e-3f);
    }
  }
  // Reaching 2 m/s at 4 m/s² takes 0.5 m, and so does braking, so the 7 m walk leaves ample room
  // to hit the top speed.
  EXPECT_NEAR(top, s.speed, 1e-4f);
  EXPECT_LT(lastSpeed, 0.5f) << "the last step before arriving is slow";
}

TEST_F(NavAgentTest, InstantAccelerationRunsAtFullSpeedAndStopsDead) {
  // Zero means no ramp at all, not an agent that cannot start.
  agent.settings().acceleration = 0;
  ASSERT_TRUE(agent.setDestination({-3, 0, 3}));
  agent.update(kDt);
  EXPECT_NEAR(agent.velocity().length(), agent.settings().speed, 1e-4f);
  const int steps = walk();
  EXPECT_TRUE(agent.hasArrived());
  // The update above is not in `steps`, and the last step may be a partial one, so the time may
  // differ from distance / speed by two steps.
  EXPECT_NEAR(steps * kDt, 6.0f / agent.settings().speed, 2 * kDt);
}

TEST_F(NavAgentTest, FacingTurnsTowardTheMotionAtTheAngularSpeed) {
  agent.settings().angularSpeed = 90;
  agent.setYaw(0);  // looking +Z; the walk is along +X on the east side
  // Start and goal are both east of the wall, so the path is one straight leg and the yaw has a
  // single target, 90.
  ASSERT_TRUE(agent.warp({1, 0, -3}));
  ASSERT_TRUE(agent.setDestination({4.5f, 0, -3}));
  float yaw = agent.yaw();
  for (int i = 0; i < 30; ++i) {
    agent.update(kDt);
    // deltaAngle compares across the 0/360 seam. One step may turn 90 / 60 = 1.5 degrees, and 30
    // of them make the 45 checked below.
    EXPECT_LE(std::fabs(mathf::deltaAngle(yaw, agent.yaw())), 90 * kDt + 1e-3f);
    yaw = agent.yaw();
  }
  EXPECT_NEAR(agent.yaw(), 45.0f, 0.5f) << "half a second at 90 deg/s";
  walk();
  EXPECT_NEAR(agent.yaw(), 90.0f, 1e-3f);
  EXPECT_TRUE(approxEqual(agent.rotation() * Vector3::forward(), Vector3::right(), 1e-4f));

  agent.settings().angularSpeed = 0;  // instant
  ASSERT_TRUE(agent.setDestination({1, 0, -3}));
  agent.update(kDt);
  // Walking back along -X is reported as 270, not -90.
  EXPECT_NEAR(agent.yaw(), 270.0f, 1e-3f);
}

TEST_F(NavAgentTest, ZeroOrNegativeTimeChangesNothing) {
  ASSERT_TRUE(agent.setDestination(kEast));
  // The first round tests an agent at rest, the next two one that has walked for 40 and 80 steps.
  // The comparisons are exact because no state may be touched.
  for (int i = 0; i < 3; ++i) {
    const Vector3 pos = agent.position(), vel = agent.velocity();
    const float yaw = agent.yaw(), left = agent.remainingDistance();
    const auto corners = agent.corners().size();
    agent.update(0);
    agent.update(-kDt);
    EXPECT_EQ(agent.position(), pos);
    EXPECT_EQ(agent.velocity(), vel);
    EXPECT_EQ(agent.yaw(), yaw);
    EXPECT_EQ(agent.remainingDistance(), left);
    EXPECT_EQ(agent.corners().size(), corners);
    for (int k = 0; k < 40; ++k) agent.update(kDt);  // then check again mid-walk, moving
  }
  EXPECT_GT(agent.velocity().length(), 0);
}

TEST_F(NavAgentTest, OffMeshDestinationSnapsToTheNearestPoint) {
  // On the wall's centre line both sides are equally near, so the expected point is asked of the
  // mesh instead of being written down.
  const Vector3 inWall{0, 0, -2};
  ASSERT_TRUE(agent.setDestination(inWall));
  const auto snapped = mesh.nearestPoint(inWall);
  ASSERT_TRUE(snapped.has_value());
  EXPECT_EQ(agent.destination(), *snapped);
  walk();
  EXPECT_TRUE(agent.hasArrived());
  EXPECT_TRUE(approxEqual(agent.position(), *snapped, 0.01f));
}

TEST_F(NavAgentTest, RefusedDestinationLeavesTheAgentAsItWas) {
  ASSERT_TRUE(agent.setDestination(kEast));
  for (int i = 0; i < 30; ++i) agent.update(kDt);
  const Vector3 dest = agent.destination();
  const auto corners = agent.corners().size();
  const float left = agent.remainingDistance();

  // Both refusals happen mid-walk. A new destination has to be accepted before the old path is
  // replaced, or the agent would be left with nothing to follow.
  EXPECT_FALSE(agent.setDestination({100, 0, 0})) << "nowhere near the mesh";
  EXPECT_FALSE(agent.setDestination({-3, 3, -3})) << "above the vertical extent";
  EXPECT_EQ(agent.destination(), dest);
  EXPECT_EQ(agent.corners().size(), corners);
  EXPECT_EQ(agent.remainingDistance(), left);
  walk();
  EXPECT_TRUE(agent.hasArrived()) << "still on its way to the old destination";
}

TEST(NavAgentIslandTest, UnreachableDestinationIsRefused) {
  NavMeshInput in;
  in.addBox({-3, -0.1f, 0}, {4, 0.2f, 4});
  in.addBox({3, -0.1f, 0}, {4, 0.2f, 4});  // a second floor, a 2 m gap away
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(in).isOk());
  NavAgent agent(mesh);
  ASSERT_TRUE(agent.warp({-3, 0, 0}));
  // Both ends lie on the mesh, but no route joins them. The agent refuses instead of walking to
  // the edge of the gap.
  EXPECT_FALSE(agent.setDestination({3, 0, 0}));
  EXPECT_FALSE(agent.hasPath());
  EXPECT_TRUE(agent.setDestination({-2, 0, 1}));
}

TEST(NavAgentUnplacedTest, AgentOffAnyMeshRefusesToMove) {
  // No mesh was given, so placing and sending it fail, and update() must still be harmless.
  NavAgent loose;
  EXPECT_FALSE(loose.warp({}));
  EXPECT_FALSE(loose.setDestination({}));
  loose.update(kDt);
  EXPECT_FALSE(loose.isOnNavMesh());

  DoorRoom room;
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(room.input()).isOk());
  NavAgent agent(mesh);
  // Having a mesh is not enough: a successful warp() has to come before setDestination(), and a
  // failed one leaves the agent unplaced.
  EXPECT_FALSE(agent.setDestination(kEast)) << "not warped onto the mesh yet";
  EXPECT_FALSE(agent.warp({50, 0, 0}));
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_TRUE(agent.warp(kWest));
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(agent.hasArrived()) << "an idle agent is where it wants to be";
}

TEST_F(NavAgentTest, StoppedAgentBrakesHoldsItsPathAndResumes) {
  ASSERT_TRUE(agent.setDestination(kEast));
  for (int i = 0; i < 60; ++i) agent.update(kDt);
  // Stopping works through the updates that follow, which brake the agent to exactly zero. The
  // path is kept, so clearing the flag resumes the walk without a new setDestination().
  agent.setStopped(true);
  for (int i = 0; i < 60; ++i) agent.update(kDt);
  EXPECT_EQ(agent.velocity(), Vector3{});
  const Vector3 held = agent.position();
  agent.update(kDt);
  EXPECT_EQ(agent.position(), held);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_FALSE(agent.hasArrived());
  agent.setStopped(false);
  walk();
  EXPECT_TRUE(agent.hasArrived());
}

TEST_F(NavAgentTest, ResetPathStopsShortOfTheDestination) {
  ASSERT_TRUE(agent.setDestination(kEast));
  for (int i = 0; i < 60; ++i) agent.update(kDt);
  const float left = agent.remainingDistance();
  // Unlike setStopped(), this drops the path and zeroes the velocity at once. The distance left is
  // kept, which tells giving up apart from arriving.
  agent.resetPath();
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.hasArrived());
  EXPECT_FLOAT_EQ(agent.remainingDistance(), left);
  EXPECT_EQ(agent.velocity(), Vector3{});
}

TEST_F(NavAgentTest, DestroyedMeshStopsTheAgent) {
  ASSERT_TRUE(agent.setDestination(kEast));
  for (int i = 0; i < 30; ++i) agent.update(kDt);
  const Vector3 at = agent.position();
  // Empties the very object the agent refers to. The agent finds out on its next update and stays
  // where it was.
  mesh = NavMesh();
  agent.update(kDt);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_EQ(agent.position(), at);
  EXPECT_FALSE(agent.setDestination(kWest));
}

TEST_F(NavAgentTest, RebuiltMeshIsFollowedOrThePathDropped) {
  ASSERT_TRUE(agent.setDestination(kEast));
  for (int i = 0; i < 60; ++i) agent.update(kDt);
  ASSERT_TRUE(mesh.build(room.input()).isOk());  // same level: carry on
  walk();
  EXPECT_TRUE(agent.hasArrived());

  ASSERT_TRUE(agent.warp(kWest));
  ASSERT_TRUE(agent.setDestination(kEast));
  for (int i = 0; i < 60; ++i) agent.update(kDt);
  // The goal is now cut off. The agent loses its path but stays on the mesh, so it could be sent
  // elsewhere.
  ASSERT_TRUE(mesh.build(room.input(/*doorOpen=*/false)).isOk());  // the door shut
  agent.update(kDt);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.hasArrived());
  EXPECT_TRUE(agent.isOnNavMesh());
}

// Same mesh bytes and the same calls give bit-identical motion, on a built or a loaded mesh.
TEST_F(NavAgentTest, MotionIsDeterministicAcrossBuildAndLoad) {
  NavMesh loaded;
  ASSERT_TRUE(loaded.load(mesh.save()).isOk());
  NavAgent a(mesh), b(loaded);
  ASSERT_TRUE(a.warp({-4, 0, -4}) && b.warp({-4, 0, -4}));
  ASSERT_TRUE(a.setDestination({4, 0, 4}) && b.setDestination({4, 0, 4}));
  ASSERT_EQ(a.corners().size(), b.corners().size());
  for (std::size_t i = 0; i < a.corners().size(); ++i) EXPECT_EQ(a.corners()[i], b.corners()[i]);
  for (int i = 0; i < 600; ++i) {
    // Steps of 0.01, 0.02 and 0.03 s in turn, 12 s in all. Positions are compared exactly, since a
    // tolerance would hide a small drift.
    const float dt = (i % 3 + 1) * 0.01f;  // uneven frames
    a.update(dt);
    b.update(dt);
    ASSERT_EQ(a.position(), b.position()) << "step " << i;
    ASSERT_EQ(a.yaw(), b.yaw());
  }
}

TEST_F(NavAgentTest, LongFramesStillFollowTheCorners) {
  ASSERT_TRUE(agent.setDestination(kEast));
  agent.settings().acceleration = 0;
  agent.settings().speed = 12.0f;  // 6 m per half-second frame
  for (int i = 0; i < 20 && agent.hasPath(); ++i) {
    // One frame can cover more than a leg of the path, so the update has to carry the leftover
    // distance around the corner. Moving straight on would put the agent in or near the wall.
    agent.update(0.5f);
    ASSERT_GE(navtest::footprintDistance(agent.position(), room.wallSouth), mesh.settings().agentRadius - 0.1f);
  }
  EXPECT_TRUE(agent.hasArrived());
  EXPECT_TRUE(approxEqual(agent.position(), kEast, 0.05f));
}

}  // namespace
}  // namespace eng
