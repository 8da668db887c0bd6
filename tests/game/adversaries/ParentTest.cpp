// The parent's sight (sphere, cone, walls, studying), its choices (pursue, attack, the
// father's seat, the mother's patrol) and the catch through the attack clip's event, on a
// 20 x 20 m floor. The eye sits at the kid's height, so 3D and flat distances agree.
#include "game/adversaries/Parent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "game/hub/GameManager.h"
#include "game/interaction/PlayerManager.h"
#include "support/RuleRoom.h"

namespace {

using eng::Vector3;
using Tamsel::Parent;
using Tamsel::States;

// Tests fill this by position, as in build({1, 0, false, ""}) for a mother without a hub. The
// extra text is one or more JSON objects without a leading comma, because build adds it.
struct Room {
  int type = 0;          // 0 father, 1 mother
  float seatYaw = 0;     // degrees; the parent starts on the seat facing +Z
  bool withHub = true;
  std::string extra;     // more objects
};

class ParentRoom : public test::RuleRoom {
 protected:
  void build(const Room& r) {
    // The layer fields are bit masks: playerLayer 512 is bit 9 and obstacleLayer 2 is bit 1. An
    // object on layer 1 therefore blocks sight, one on layer 0 does not, and one on layer 9 counts
    // as the player's. The attack clip loops every 0.4 s and calls Attack_Func at 0.2 s.
    std::string objects = R"(
      {"name": "Nav", "components": [{"type": "NavMeshSurface"}]},
      {"name": "Floor", "position": [0, -0.1, 0],
       "components": [{"type": "BoxCollider", "fields": {"size": [20, 0.2, 20], "isStatic": true}}]},
      {"name": "Seat", "rotation": [0, )" + std::to_string(r.seatYaw) + R"(, 0]},
      {"name": "W1", "position": [4, 0, 0]},
      {"name": "W2", "position": [4, 0, 4]},
      {"name": "Point", "position": [-8, 0.85, -8]},
      {"name": "Spots", "children": [{"name": "Spot", "components": [{"type": "SpriteRenderer"}]}]},
      {"name": "Parent", "layer": 10, "components": [
        {"type": "NavMeshAgent"},
        {"type": "Animator", "fields": {"parameters": ["Idle", "Sitting", "Walking", "Running", "Attack", "Dead", "Other"],
           "clips": [{"name": "Attack", "length": 0.4, "loop": true, "events": [{"time": 0.2, "method": "Attack_Func"}]}]}},
        {"type": "Parent", "fields": {"m_Animator": "Parent", "m_NavMeshAgent": "Parent", "currentState": 1,
           "waypoints": ["Seat", "W1", "W2"], "eyePoint": "Parent/Eye", "playerLayer": 512, "obstacleLayer": 2,
           "parentType": )" + std::to_string(r.type) + R"(}}],
       "children": [{"name": "Eye", "position": [0, 0.85, 0]}]})";
    if (r.withHub)
      objects += "," + hubJson(R"("spritsParent": "Spots", "spritsRenderer": ["Spots/Spot:SpriteRenderer"], "cleaningPoint": "Point")");
    if (!r.extra.empty()) objects += "," + r.extra;
    load(objects);
    parent = comp<Parent>("Parent");
    kid = world.findAny("Kid");
    ASSERT_NE(parent, nullptr);
    if (r.withHub) {
      ASSERT_NE(kid, nullptr);
    }
    // Out of sight until a test places the kid.
    if (kid) put({0, 0, -9});
    // The kid is moved away before this first step, so no test begins with a parent who has
    // already seen it.
    step();
  }
  // The kid's feet at `at` (the collider is 0.85 m up, at the eye's height).
  void put(Vector3 at) { kid->transform().setPosition({at.x, 0.85f, at.z}); }
  // `metres` from the eye, `degrees` to the right of its facing (+Z).
  void putAt(float metres, float degrees) {
    const float rad = degrees * 3.14159265f / 180;
    put({metres * std::sin(rad), 0, metres * std::cos(rad)});
  }
  Tamsel::PlayerManager* player() { return kid->getComponent<Tamsel::PlayerManager>(); }

  Parent* parent = nullptr;
  eng::GameObject* kid = nullptr;
};

TEST_F(ParentRoom, SightIsTheRadiusTheHalfAngleAndTheWallsOnTheObstacleLayers) {
  struct Case {
    const char* name;
    float metres, degrees;
    std::string wall;  // an object between the eye and the kid
    bool seen;
  };
  // The wall stands 1 m ahead and spans heights 0 to 2 m, so it crosses the line from the eye at
  // 0.85 m to a kid 2 m away. The second wall differs only in its layer.
  const std::string wallOn1 = R"({"name": "Wall", "position": [0, 1, 1], "layer": 1,
      "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 0.2], "isStatic": true}}]})";
  const std::string wallOn0 = R"({"name": "Wall", "position": [0, 1, 1], "layer": 0,
      "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 0.2], "isStatic": true}}]})";
  // Pairs of cases close in on each limit: the radius lies between 2.4 and 2.6 m, the half angle
  // between 27 and 28 degrees.
  const Case cases[] = {
      {"two metres ahead", 2, 0, "", true},
      {"three metres ahead", 3, 0, "", false},
      {"just inside the radius", 2.4f, 0, "", true},
      {"just outside the radius", 2.6f, 0, "", false},
      {"twenty degrees off", 2, 20, "", true},
      {"thirty degrees off", 2, 30, "", false},
      {"just inside the half angle", 2, 27, "", true},
      {"just outside the half angle", 2, 28, "", false},
      {"left side, inside", 2, -26, "", true},
      {"behind", 1, 180, "", false},
      {"behind a wall on an obstacle layer", 2, 0, wallOn1, false},
      {"behind a box on another layer", 2, 0, wallOn0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets a new parent, because having seen the kid once changes how later looks are
    // judged.
    build({0, 0, true, c.wall});
    putAt(c.metres, c.degrees);
    step();
    EXPECT_EQ(parent->detectKid, c.seen);
  }
}

TEST_F(ParentRoom, AnyColliderOutsideTheConeLeavesTheKidUnseen) {
  // A second collider of the kid's, behind the parent.
  build({0, 0, true, R"({"name": "Bag", "position": [0, 0.85, -1], "layer": 9,
      "components": [{"type": "SphereCollider", "fields": {"radius": 0.05}}]})"});
  // This spot counts as seen in the table above. What hides the kid is the bag: it is on the
  // player layer and 1 m away, inside the radius, but directly behind the parent.
  putAt(2, 0);
  step(3);
  EXPECT_FALSE(parent->detectKid);
}

TEST_F(ParentRoom, StudyingBeforeBeingSeenHidesTheKidButSeenStaysSeen) {
  build({});
  // Set before the kid comes into view, so that the very first look already finds it studying.
  // Setting it after a step in view would test the other half of the rule.
  player()->isStudying = true;
  putAt(2, 0);
  step(3);
  EXPECT_FALSE(parent->detectKid) << "studying when first in view";
  EXPECT_EQ(parent->currentState, States::Sitting);
  player()->isStudying = false;
  step();
  EXPECT_TRUE(parent->detectKid);
  player()->isStudying = true;
  step(3);
  EXPECT_TRUE(parent->detectKid) << "already seen: studying now changes nothing";
}

TEST_F(ParentRoom, TheAlertedFatherPursuesUnseenAttacksWithinAMetreAndGoesBackToSit) {
  // A seat turned by 90 degrees makes the final facing check meaningful. It also leaves the kid, 8
  // m along +Z, outside both the cone and the radius, so only the alert can start the pursuit.
  build({0, 90, true, ""});
  ASSERT_EQ(parent->currentState, States::Sitting);
  put({0, 0, 8});
  gm()->isAlert = true;
  step();
  EXPECT_FALSE(parent->detectKid);
  EXPECT_EQ(parent->currentState, States::Chasing) << "8 m away and unseen, he sets off at once";
  float attackedAt = -1;
  // At most 1000 steps, or 20 s. The distance is kept from the first step spent in Attack, which
  // is the one that shows how near he must be to begin.
  for (int i = 0; i < 1000 && !gm()->isCleaning; ++i) {
    step();
    if (parent->currentState == States::Attack && attackedAt < 0) attackedAt = parent->pursuitDistance();
  }
  ASSERT_TRUE(gm()->isCleaning) << "the attack clip's event started the punishment";
  EXPECT_GE(attackedAt, 0);
  EXPECT_LE(attackedAt, 1.0f);
  EXPECT_EQ(gm()->punishmentCount(), 1u);
  EXPECT_LT(eng::distance(kid->transform().position(), {-8, 0.85f, -8}), 0.01f) << "at the cleaning point";

  // The study desk clears the alert; the punishment ends. He walks back and sits on his seat.
  gm()->isAlert = false;
  // The hub has a single spot to clean, so one call ends the punishment. The alert must be down by
  // then, or he would have a reason to set off again instead of returning to his seat.
  gm()->ReduceCleanable();
  ASSERT_FALSE(gm()->isCleaning);
  for (int i = 0; i < 1000 && parent->currentState != States::Sitting; ++i) step();
  step(5);
  EXPECT_EQ(parent->currentState, States::Sitting);
  EXPECT_TRUE(std::isinf(parent->pursuitDistance()));
  EXPECT_LT(eng::distance(parent->transform().position(), {0, 0, 0}), 1e-4f) << "snapped onto the seat";
  EXPECT_NEAR(parent->transform().eulerAngles().y, 90, 0.01f) << "facing the seat's way";
  EXPECT_TRUE(comp<eng::Animator>("Parent")->getBool("Sitting"));
}

TEST_F(ParentRoom, DuringAPunishmentNeitherParentPursuesTheKidInPlainView) {
  for (int type : {0, 1}) {
    SCOPED_TRACE(type == 0 ? "father" : "mother");
    build({type, 0, true, ""});
    // The flag is set directly, without a real punishment, so the count stays at 0 and would rise
    // only if the parent caught the kid. At 1.5 m straight ahead the kid would otherwise be seen.
    gm()->isCleaning = true;
    putAt(1.5f, 0);
    for (int i = 0; i < 50; ++i) {
      step();
      EXPECT_NE(parent->currentState, States::Chasing);
      EXPECT_NE(parent->currentState, States::Attack);
      EXPECT_TRUE(std::isinf(parent->pursuitDistance()));
    }
    EXPECT_EQ(parent->currentState, type == 0 ? States::Sitting : States::Petrolling);
    EXPECT_EQ(gm()->punishmentCount(), 0u);
  }
}

TEST_F(ParentRoom, AMotherWhoLosesSightPatrolsOnFromHerPatrolIndex) {
  build({1, 0, true, ""});
  putAt(2, 0);
  step(2);
  EXPECT_TRUE(parent->detectKid);
  EXPECT_EQ(parent->currentState, States::Chasing);
  EXPECT_GT(parent->pursuitDistance(), 1.0f);
  EXPECT_LT(parent->pursuitDistance(), 2.5f);
  // The index is taken in the middle of the chase, to show that neither the chase nor losing sight
  // moves it.
  const int index = parent->patrolIndex();
  put({0, 0, -9});
  step(2);
  EXPECT_FALSE(parent->detectKid);
  EXPECT_EQ(parent->currentState, States::Petrolling);
  EXPECT_EQ(parent->patrolIndex(), index);
  // Has to match the order of the scene's waypoints: Seat, W1, W2.
  const Vector3 waypoints[] = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}};
  auto* agent = comp<eng::NavMeshAgent>("Parent");
  EXPECT_LT(eng::distance(agent->destination(), waypoints[index]), 0.2f);
}

TEST_F(ParentRoom, WithoutAGameManagerTheParentDoesNothing) {
  build({1, 0, false, ""});
  // Patrolling would normally walk the parent off, so 100 steps (2 s) without movement show that
  // nothing ran.
  parent->currentState = States::Petrolling;
  step(100);
  EXPECT_EQ(parent->currentState, States::Petrolling) << "no decision";
  const Vector3 at = parent->transform().position();
  EXPECT_LT(std::hypot(at.x, at.z), 1e-4f) << "no walking (the agent only stands it on the mesh)";
  EXPECT_EQ(comp<eng::Animator>("Parent")->raisedParameter(), "") << "no state ran";
  parent->Attack_Func();  // an attack clip with no hub behind it
}

}  // namespace
