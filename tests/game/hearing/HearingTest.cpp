// The house's ears on two rooms of their own: a 20 x 4 m floor cut across at x = 0 by a wall
// with a 1.2 m doorway and its door. The father sits at x = 3; a noise made at x < 0 reaches
// him along the floor through the doorway, so its path is 3 - x metres long.
#include "game/hearing/Hearing.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/adversaries/Parent.h"
#include "game/core/Data.h"
#include "game/doors/Door.h"
#include "game/hud/AlertHud.h"
#include "support/RuleRoom.h"

namespace {

using eng::Vector3;
using Tamsel::Hearing;
using Tamsel::Parent;
using Tamsel::States;
using Noise = Hearing::Noise;

// Plays noises to a seated Parent in a small scene and checks which of them make him leave his
// seat. Each test starts with build(), which sets the mode, loads the scene and fetches the
// pointers that the other helpers use. A noise enters through emit() or through the sprint input;
// the steps that follow let the parent react, and the result is read from comingToLook(),
// heardCount() and currentState. The expected values come from one sum: loudness, less metres of
// path, less 4 for a shut door, compared with a threshold of 1.
constexpr float kFatherX = 3;

// The scene is loaded by build() and not by a SetUp(), so a test can choose the mode first, or
// load afresh for every row of a table.
class TwoRooms : public test::RuleRoom {
 protected:
  // The mode is stored before the scene loads, so the components start up under it. The default,
  // 1, is a mode in which the ears listen; 0 is the one where they do not.
  void build(int mode = 1) {
    Tamsel::Data::SetData_Int(Tamsel::Data::Mode, mode);
    // The two walls leave a gap from z = -0.6 to 0.6. The leaf hangs at z = -0.6, is 1.2 m wide
    // and is turned by -90 degrees, so when shut it fills the gap exactly. Walls and leaf are on
    // layer 1, whose bit is the 2 in obstacleLayer. Seat and Father must stay at kFatherX, because
    // noiseAt() measures from there.
    load(R"(
      {"name": "Nav", "components": [{"type": "NavMeshSurface"}]},
      {"name": "Floor", "position": [0, -0.1, 0],
       "components": [{"type": "BoxCollider", "fields": {"size": [20, 0.2, 4], "isStatic": true}}]},
      {"name": "WallSouth", "position": [0, 1, -1.3], "layer": 1,
       "components": [{"type": "BoxCollider", "fields": {"size": [0.2, 2, 1.4], "isStatic": true}}]},
      {"name": "WallNorth", "position": [0, 1, 1.3], "layer": 1,
       "components": [{"type": "BoxCollider", "fields": {"size": [0.2, 2, 1.4], "isStatic": true}}]},
      {"name": "Doorway", "position": [0, 0, -0.6], "rotation": [0, -90, 0], "children": [
        {"name": "Leaf", "layer": 1, "components": [
          {"type": "BoxCollider", "fields": {"size": [1.2, 2, 0.05], "center": [0.6, 1, 0], "isStatic": false}},
          {"type": "Door", "fields": {"m_Collider": "Doorway/Leaf:BoxCollider"}}]}]},
      {"name": "Ears", "components": [{"type": "Hearing", "fields": {
         "sprintLoudness": 5, "doorLoudness": 10, "drawerLoudness": 7, "itemDroppedLoudness": 6,
         "ovenDoorLoudness": 9, "keypadBuzzLoudness": 12, "closedDoorPenalty": 4, "modes": ["Night", "Hurry"]}}]},
      {"name": "Seat", "position": [3, 0, 0], "rotation": [0, 90, 0]},
      {"name": "Father", "position": [3, 0, 0], "layer": 10, "components": [
        {"type": "NavMeshAgent", "fields": {"speed": 1.5}},
        {"type": "Animator", "fields": {"parameters": ["Idle", "Sitting", "Walking", "Running", "Attack", "Dead", "Other"]}},
        {"type": "Parent", "fields": {"m_Animator": "Father", "m_NavMeshAgent": "Father", "currentState": 1,
           "waypoints": ["Seat"], "eyePoint": "Father/Eye", "playerLayer": 512, "obstacleLayer": 2,
           "hearingThreshold": 1, "lookAroundSeconds": 2}}],
       "children": [{"name": "Eye", "position": [0, 0.85, 0]}]},
      {"name": "Alerts", "components": [{"type": "AlertHud"}]},
      )" + hubJson());
    hearing = comp<Hearing>("Ears");
    father = comp<Parent>("Father");
    door = comp<Door>("Doorway/Leaf");
    ASSERT_TRUE(hearing && father && door);
    // The kid far off in the west room, out of anyone's sight.
    world.findAny("Kid")->transform().setPosition({-9, 0.85f, 1.5f});
    // The child is moved away before these steps, so the father never sees it, and the check below
    // proves that a later change of state comes from the noise.
    step(3);
    ASSERT_EQ(father->currentState, States::Sitting);
  }
  void openDoor() {
    door->PerformTask();
    // Gives the leaf time to swing before a noise is tried against the open doorway.
    seconds(1);
  }
  // A noise `metres` along the floor from the father, beyond the doorway.
  void noiseAt(Noise noise, float metres) { hearing->emit(noise, {kFatherX - metres, 0, 0}); }

  Hearing* hearing = nullptr;
  Parent* father = nullptr;
  Door* door = nullptr;
};

TEST_F(TwoRooms, ANoiseIsHeardWhenWhatCarriesPastTheDoorsIsAboveTheThreshold) {
  struct Case {
    const char* name;
    Noise noise;
    float metres;
    bool open;
    bool heard;
  };
  // Left on arrival = loudness - metres - 4 per closed door; heard above 1.
  const Case cases[] = {
      {"door, open doorway, 2.15 left", Noise::Door, 7.85f, true, true},
      {"door, open doorway, 1.15 left", Noise::Door, 8.85f, true, true},
      {"door, open doorway, 0.85 left", Noise::Door, 9.15f, true, false},
      {"door, shut door, 1.15 left", Noise::Door, 4.85f, false, true},
      {"door, shut door, 0.85 left", Noise::Door, 5.15f, false, false},
      {"door, shut door at the open doorway's reach", Noise::Door, 8.85f, false, false},
      {"sprint, open, 1.15 left", Noise::Sprint, 3.85f, true, true},
      {"sprint, open, 0.85 left", Noise::Sprint, 4.15f, true, false},
      {"sprint, shut, carries nothing past the door", Noise::Sprint, 3.2f, false, false},
      {"drawer, open, 1.15 left", Noise::Drawer, 5.85f, true, true},
      {"drawer, open, 0.85 left", Noise::Drawer, 6.15f, true, false},
      {"item dropped, open, 1.15 left", Noise::ItemDropped, 4.85f, true, true},
      {"item dropped, shut, carries nothing past the door", Noise::ItemDropped, 3.2f, false, false},
      {"oven door, shut, 1.15 left", Noise::OvenDoor, 3.85f, false, true},
      {"oven door, open, 0.85 left", Noise::OvenDoor, 8.15f, true, false},
      {"keypad buzz, shut, 1.15 left", Noise::KeypadBuzz, 6.85f, false, true},
      {"keypad buzz, shut, 0.85 left", Noise::KeypadBuzz, 7.15f, false, false},
      {"keypad buzz, open, 1.15 left", Noise::KeypadBuzz, 10.85f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene for each row: the father is seated again, the door is shut and the count of
    // heard noises is back to 0.
    build();
    if (c.open) openDoor();
    noiseAt(c.noise, c.metres);
    // One step is enough for the noise to reach him and change his state.
    step();
    EXPECT_EQ(father->comingToLook(), c.heard);
    EXPECT_EQ(hearing->heardCount(), c.heard ? 1 : 0);
    EXPECT_EQ(father->currentState, c.heard ? States::other : States::Sitting);
  }
}

// Checks the sum itself, without the threshold. The points at x = -3 and x = 3 are 6 m apart in a
// straight line through the gap, so a loudness of 10 arrives as 0 with the door shut and as 4 with
// it open.
TEST_F(TwoRooms, TheCarryIsThePathAlongTheFloorLessTheShutDoors) {
  build();
  const Vector3 west{-3, 0, 0}, father3{kFatherX, 0, 0};
  auto shut = hearing->carried(10, west, father3);
  // The result is optional: a path on which the whole loudness is used up still gives a value,
  // here about 0, while a missing path gives none.
  ASSERT_TRUE(shut);
  EXPECT_NEAR(*shut, 10 - 6 - 4, 0.05f);
  openDoor();
  auto open = hearing->carried(10, west, father3);
  ASSERT_TRUE(open);
  EXPECT_NEAR(*open, 10 - 6, 0.05f);
  // Both ends on the same side of the door: no door on the way, open or shut.
  EXPECT_NEAR(*hearing->carried(10, {1, 0, 1}, father3), 10 - eng::distance({1, 0, 1}, father3), 0.05f);
  EXPECT_FALSE(hearing->carried(10, {0, 0, 30}, father3)) << "off the floor: no path, nothing carries";
}

// A buzz from 1 m away, on his own side of the door, would leave 12 - 1 = 11, so only the mode can
// explain the silence.
TEST_F(TwoRooms, TheFreeModeHasNoEars) {
  build(0);
  EXPECT_FALSE(hearing->listening());
  noiseAt(Noise::KeypadBuzz, 1);
  step();
  EXPECT_FALSE(father->comingToLook());
  EXPECT_EQ(father->currentState, States::Sitting);
  EXPECT_EQ(hearing->heardCount(), 0);
}

TEST_F(TwoRooms, HeComesToLookTurnsAboutAndGoesBackToHisSeatWithoutCatching) {
  build();
  openDoor();
  auto* alerts = comp<Tamsel::AlertHud>("Alerts");
  EXPECT_EQ(alerts->eyeState(), "hidden");
  const Vector3 spot{-2, 0, 0};
  hearing->emit(Noise::Door, spot);
  step();
  ASSERT_TRUE(father->comingToLook());
  EXPECT_EQ(alerts->eyeState(), "half");
  // He walks over, stands within a metre of the spot and looks about, facing several ways.
  float nearest = 100, minYaw = 360, maxYaw = -360;
  // The bound ends the loop if he never gives up; the check after it then fails instead of the
  // test hanging.
  for (int i = 0; i < 1500 && father->comingToLook(); ++i) {
    step();
    nearest = std::min(nearest, eng::distance(father->transform().position(), spot));
    float yaw = father->transform().eulerAngles().y;
    // Brings the angle into -180 to 180, so headings of 10 and 350 count as 20 degrees apart and
    // not 340.
    if (yaw > 180) yaw -= 360;
    // nearest only ever falls, so once he has been within a metre, every later step of the look is
    // sampled. If he never gets there, the spread stays at -720 and the turning check fails.
    if (father->currentState == States::other && nearest < 1) {
      minYaw = std::min(minYaw, yaw);
      maxYaw = std::max(maxYaw, yaw);
    }
    EXPECT_FALSE(gm()->isCleaning) << "hearing alone never catches";
  }
  EXPECT_FALSE(father->comingToLook()) << "he gives up looking";
  EXPECT_LT(nearest, 1.0f);
  EXPECT_GT(maxYaw - minYaw, 90) << "he turned about while looking";
  EXPECT_EQ(alerts->eyeState(), "hidden");
  // comingToLook() is already false while he walks home, so the return is waited for by state.
  for (int i = 0; i < 1500 && father->currentState != States::Sitting; ++i) step();
  EXPECT_EQ(father->currentState, States::Sitting);
  EXPECT_LT(eng::distance(father->transform().position(), {kFatherX, 0, 0}), 1e-3f) << "back on his seat";
  EXPECT_EQ(gm()->punishmentCount(), 0u);
}

TEST_F(TwoRooms, AParentWhoSeesTheChildChasesInsteadOfLooking) {
  build();
  openDoor();
  hearing->emit(Noise::Door, {-2, 0, 0});
  step();
  ASSERT_TRUE(father->comingToLook());
  // The kid steps into his view: sight wins over the noise.
  auto& kid = world.findAny("Kid")->transform();
  // The child is put 1.8 m in front of him again before every step, because he walks and turns and
  // a fixed spot could fall out of his view.
  for (int i = 0; i < 200 && father->currentState != States::Chasing; ++i) {
    const Vector3 ahead = father->transform().position() + father->transform().forward() * 1.8f;
    kid.setPosition({ahead.x, 0.85f, ahead.z});
    step();
  }
  EXPECT_EQ(father->currentState, States::Chasing);
  EXPECT_FALSE(father->comingToLook());
  EXPECT_FALSE(father->Hear({-2, 0, 0})) << "a chasing parent is deaf to noises";
}

// The noise here comes from the input state and not from emit(). The father faces +x, so a child
// at x = 1 is behind him and can be noticed by ear alone.
TEST_F(TwoRooms, ARunningChildIsHeardEverySprintInterval) {
  build();
  openDoor();
  auto* in = world.service<eng::InputState>();
  auto& kid = world.findAny("Kid")->transform();
  const Vector3 behind{1, 0.85f, 1.5f};  // behind him, 2.5 m off: 5 - 2.5 = 2.5 left
  in->sprint = true;
  in->move = {0, 0};
  // A full second is twice the sprint interval. Time spent standing must not count towards the
  // first running step either, or the 24 steps below would already make a noise.
  seconds(1);
  EXPECT_EQ(hearing->heardCount(), 0) << "standing with the key held is silent";
  // The kid is held in place by the test; the stick is what says "running".
  in->move = {0, 1};
  // At 0.02 s a step, 24 steps make 0.48 s, just short of the interval; the single step after the
  // loop reaches 0.5 s.
  for (int i = 0; i < 24; ++i) {
    kid.setPosition(behind);
    step();
  }
  EXPECT_EQ(hearing->heardCount(), 0) << "the first step lands after 0.5 s";
  kid.setPosition(behind);
  step();
  EXPECT_EQ(hearing->heardCount(), 1);
  EXPECT_TRUE(father->comingToLook());
  in->sprint = false;
  in->move = {};
}

}  // namespace
