/*
 * Drives a patrolling, chasing and attacking character through its states and checks what comes
 * out: animator flags, agent speed and destination, facing, and patrol index. Most tests build a
 * small room from text in a fresh world, set the character's state by hand, step fixed frames and
 * read the result. Settings go to an in-memory store for the length of each test, and the earlier
 * store is put back afterwards. The last test leaves the built room and follows a walker of the
 * gameplay scene around its loop.
 */
#include "game/ai/Ai_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/ai/Ai_Scripted.h"
#include "game/hub/GameManager.h"
#include "game/interaction/PlayerManager.h"
#include "game/support/GameplayFixture.h"
#include "game/tools/ToolBoot.h"

namespace {

using eng::Vector3;
using Tamsel::Ai_System;
using Tamsel::States;

// These names match the Animator parameters that roomScene declares; a flag missing from this list
// would never be reported by raised().
const std::vector<std::string> kFlags = {"Idle", "Sitting", "Walking", "Running", "Attack", "Dead", "Other"};

// Results come in kFlags order, so a comparison with a literal list checks both which flags are up
// and that no other is; an empty result means all of them are down.
std::vector<std::string> raised(const eng::Animator& a) {
  std::vector<std::string> out;
  for (auto& f : kFlags)
    if (a.getBool(f)) out.push_back(f);
  return out;
}

// Height is dropped before normalizing, so headings can be compared on the floor plane alone.
Vector3 flat(Vector3 v) { return Vector3{v.x, 0, v.z}.normalized(); }

// A 20 x 20 m floor with a navigation mesh, the kid, and a character at the origin facing +Z
// with three waypoints east and north of it. The hub is optional, so tests can run the
// character before the game manager exists.
std::string roomScene(bool withHub, const std::string& moreFields = "") {
  // The trailing comma belongs to the hub's own text, so leaving the hub out still gives valid
  // JSON.
  std::string hub = withHub ? R"({"name": "Hub", "components": [{"type": "GameManager", "fields": {"player": "Kid:PlayerManager"}}]},)" : "";
  // moreFields is pasted straight after the waypoints array, so a non-empty value must begin with
  // a comma, as in `, "startAtRandomWaypoint": true`.
  return R"({"objects": [
    {"name": "Nav", "components": [{"type": "NavMeshSurface"}]},)" +
         hub + R"(
    {"name": "Floor", "position": [0, -0.1, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [20, 0.2, 20], "isStatic": true}}]},
    {"name": "Kid", "position": [0, 0.85, 6], "components": [{"type": "PlayerManager"}]},
    {"name": "W0", "position": [4, 0, 0]},
    {"name": "W1", "position": [4, 0, 4]},
    {"name": "W2", "position": [0, 0, 4]},
    {"name": "Character",
     "components": [
       {"type": "NavMeshAgent"},
       {"type": "Animator", "fields": {"parameters": ["Idle", "Sitting", "Walking", "Running", "Attack", "Dead", "Other"]}},
       {"type": "Ai_Scripted", "fields": {"m_Animator": "Character", "m_NavMeshAgent": "Character",
                                          "waypoints": ["W0", "W1", "W2"])" + moreFields + R"(}}]}
  ]})";
}

class AiRoom : public ::testing::Test {
 protected:
  // previousStore_ is declared ahead of world, so the memory store is already installed when the
  // world is constructed and booted.
  AiRoom() : previousStore_(eng::Prefs::install(eng::makeMemoryStore())) {
    auto st = Tamsel::tools::bootWorld(world, {TIPTOE_SOURCE_DIR "/scenes", nullptr});
    EXPECT_TRUE(st) << st.error();
  }
  ~AiRoom() override { eng::Prefs::install(std::move(previousStore_)); }

  // Replaces the scene, steps one frame, then looks the pointers up again. A test may call it
  // repeatedly, but pointers taken before a reload must not be used after it.
  void load(bool withHub = true, const std::string& moreFields = "") {
    auto r = world.scenes().loadFromText(roomScene(withHub, moreFields), "AiRoom.json", eng::LoadSceneMode::Single);
    ASSERT_TRUE(r) << r.error();
    step();
    ai = world.find("Character")->getComponent<Tamsel::Ai_Scripted>();
    agent = world.find("Character")->getComponent<eng::NavMeshAgent>();
    anim = world.find("Character")->getComponent<eng::Animator>();
    kid = world.find("Kid");
    ASSERT_TRUE(ai && agent && anim && kid);
  }
  // Frames last exactly one fixed step, which keeps distances and turn amounts repeatable.
  void step(int frames = 1) { world.runFrames(frames, world.time().fixedDeltaTime); }
  // The state is written once, before the first frame, so the character's own code can still
  // change it during the frames that follow.
  void run(States s, int frames = 1) {
    ai->currentState = s;
    step(frames);
  }
  Vector3 pos() const { return ai->transform().position(); }

  std::unique_ptr<eng::KeyValueStore> previousStore_;
  eng::World world;
  Tamsel::Ai_Scripted* ai = nullptr;
  eng::NavMeshAgent* agent = nullptr;
  eng::Animator* anim = nullptr;
  eng::GameObject* kid = nullptr;
};

// The rows share one character, so their order matters: the last row expects "Dead" only because
// the row before it raised that flag.
TEST_F(AiRoom, EachStateSetsItsFlagAndSpeedAndRunningIsNeverRaised) {
  load();
  struct Case {
    States state;
    std::vector<std::string> flags;
    float speed;
  };
  // In this order the table walks the transitions that matter: sitting or idle to the chase,
  // the chase to the attack.
  const Case cases[] = {
      {States::Sitting, {"Sitting"}, 0},    {States::Chasing, {"Walking"}, 1.5f}, {States::Attack, {"Attack"}, 0},
      {States::Idle, {"Idle"}, 0},          {States::Chasing, {"Walking"}, 1.5f}, {States::Petrolling, {"Walking"}, 1.5f},
      {States::Dead, {"Dead"}, 0},
      // `other` runs Custom, which leaves the agent and the flags as the last state set them.
      {States::other, {"Dead"}, 0},
  };
  for (const Case& c : cases) {
    run(c.state, 3);
    SCOPED_TRACE(static_cast<int>(c.state));
    EXPECT_EQ(raised(*anim), c.flags);
    EXPECT_FLOAT_EQ(agent->speed, c.speed);
    EXPECT_FALSE(anim->getBool("Running"));
  }
}

// The waypoint the character stands on, or -1.
int standsOn(Vector3 p) {
  // The same positions and order as W0, W1 and W2 in roomScene, so the result can be compared with
  // patrolIndex(). They lie at least 4 m apart, so the 0.2 m tolerance can match only one.
  const Vector3 ways[] = {{4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
  for (int i = 0; i < 3; ++i)
    if (eng::distance(Vector3{p.x, 0, p.z}, ways[i]) < 0.2f) return i;
  // The character's authored place, the origin, also ends here, so a start that never moved it to
  // a waypoint is caught.
  return -1;
}

TEST_F(AiRoom, ARandomStartWaypointFollowsTheSeed) {
  std::vector<int> starts;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    // Seeded before load(), because the start waypoint is drawn while the scene loads and takes
    // its first frame.
    eng::Random::InitState(seed);
    load(true, R"(, "startAtRandomWaypoint": true)");
    const int at = standsOn(pos());
    ASSERT_GE(at, 0) << "seed " << seed << " starts on no waypoint";
    EXPECT_EQ(ai->patrolIndex(), at) << "the patrol goes on from the start waypoint";
    eng::Random::InitState(seed);
    load(true, R"(, "startAtRandomWaypoint": true)");
    EXPECT_EQ(standsOn(pos()), at) << "seed " << seed << " starts the same way twice";
    starts.push_back(at);
  }
  std::sort(starts.begin(), starts.end());
  // std::unique only joins neighbours, hence the sort; the distance to its result is the number of
  // distinct starts. Starts of 0, 0, 1, 2, 2 would give 3.
  EXPECT_GT(std::unique(starts.begin(), starts.end()) - starts.begin(), 1) << "different seeds, different starts";

  run(States::Petrolling, 2);
  // The modulo covers the wrap: from waypoint 2 the next is (2 + 1) % 3 = 0.
  EXPECT_EQ(ai->patrolIndex(), (standsOn(pos()) + 1) % 3) << "standing on its waypoint, it heads for the next";
}

TEST_F(AiRoom, ChasingWalksToTheKid) {
  load();
  ai->walkingSpeed = 2.0f;
  run(States::Chasing);
  EXPECT_EQ(ai->targetObject(), kid) << "the start routine finds the player through the hub";
  EXPECT_FLOAT_EQ(agent->speed, 2.0f) << "the chase walks at the walking speed";
  // The kid's origin is 0.85 m up, more than the tolerance, so this holds only if the destination
  // lies on the floor beneath the kid.
  EXPECT_LT(eng::distance(agent->destination(), {0, 0, 6}), 0.2f);
  step(100);
  // 100 frames of 0.02 s are 2 s, at most 4 m at this speed; the 3 m bound leaves room for getting
  // under way.
  EXPECT_GT(pos().z, 3.0f);
}

TEST_F(AiRoom, HandleAnimationsWritesOnlyChangesAndAnUnknownNameLowersEverything) {
  load();
  ai->Handle_Animations("Attack");
  int writes = anim->writeCount();
  ai->Handle_Animations("Attack");
  EXPECT_EQ(anim->writeCount(), writes) << "nothing changed, nothing written";
  ai->Handle_Animations("Walking");
  EXPECT_EQ(anim->writeCount(), writes + 2) << "one lowered, one raised";
  EXPECT_EQ(raised(*anim), std::vector<std::string>{"Walking"});

  // An unlisted name, an empty one and one in the wrong case must all match nothing. "Sitting" is
  // raised before each, so there is a flag to lower.
  for (const char* name : {"Jumping", "", "walking"}) {
    ai->Handle_Animations("Sitting");
    ai->Handle_Animations(name);
    EXPECT_TRUE(raised(*anim).empty()) << '"' << name << '"';
  }
}

TEST_F(AiRoom, AttackFacesTheKidAndKeepsFacingAfterTheFrame) {
  load();
  kid->transform().setPosition({3, 0.85f, 0});  // due east of the character, which faces +Z
  run(States::Attack, 2);
  Vector3 toKid = (kid->transform().position() - pos()).normalized();
  // The direction to the kid climbs by about 0.85 / 3.12 = 0.27, so a facing kept level would miss
  // the 1e-3 tolerance.
  EXPECT_TRUE(eng::approxEqual(ai->transform().forward(), toKid, 1e-3f)) << "full 3D, held against the agent's own turning";
  // Leaving the attack hands the facing back to the agent.
  kid->transform().setPosition({0, 0.85f, 6});
  run(States::Chasing, 30);
  // A forward z above 0.9 is within about 26 degrees of north, where the kid now stands.
  EXPECT_GT(ai->transform().forward().z, 0.9f);
}

TEST_F(AiRoom, PatrolLagsTheNextWaypointByOneStep) {
  load();
  run(States::Petrolling);
  ASSERT_EQ(ai->patrolIndex(), 0);
  Vector3 w0 = world.find("W0")->transform().position();
  Vector3 w1 = world.find("W1")->transform().position();
  // Stops on the very step that changes the index, so the next check sees the destination that
  // step set. The bound of 500 frames, 10 s, ends the loop if W0 is never reached.
  for (int i = 0; i < 500 && ai->patrolIndex() == 0; ++i) step();
  ASSERT_EQ(ai->patrolIndex(), 1);
  EXPECT_LT(eng::distance(agent->destination(), w0), 0.1f) << "the step that reaches W0 still sends the agent there";
  step();
  EXPECT_LT(eng::distance(agent->destination(), w1), 0.1f);
}

TEST_F(AiRoom, PatrolSkipsMissingWaypointsAndIdlesWithoutAny) {
  load();
  world.destroy(world.find("W0"));
  step();  // destruction completes at the end of the frame
  run(States::Petrolling);
  EXPECT_EQ(ai->patrolIndex(), 1) << "a destroyed waypoint is skipped";
  EXPECT_EQ(raised(*anim), std::vector<std::string>{"Walking"});
  EXPECT_LT(eng::distance(agent->destination(), world.find("W1")->transform().position()), 0.1f);

  // The list still has its three entries here, but none refers to a living object; the empty list
  // is tried separately below.
  world.destroy(world.find("W1"));
  world.destroy(world.find("W2"));
  step();
  run(States::Petrolling);
  EXPECT_EQ(raised(*anim), std::vector<std::string>{"Idle"});
  EXPECT_FLOAT_EQ(agent->speed, 0);

  ai->waypoints.clear();
  // Sitting in between lowers "Idle", so the check after it cannot pass on a flag left over from
  // before.
  run(States::Sitting);
  run(States::Petrolling);
  EXPECT_EQ(raised(*anim), std::vector<std::string>{"Idle"}) << "no waypoints: patrolling idles";
}

TEST_F(AiRoom, BeforeTheHubExistsChasingIdlesAndAttackDoesNotTurn) {
  load(/*withHub=*/false);
  run(States::Chasing, 3);
  EXPECT_EQ(raised(*anim), std::vector<std::string>{"Idle"});
  EXPECT_FLOAT_EQ(agent->speed, 0);
  kid->transform().setPosition({3, 0.85f, 0});
  run(States::Attack, 3);
  EXPECT_EQ(raised(*anim), std::vector<std::string>{"Attack"});
  // The kid stands due east, so any turn toward it would show as a change from the starting +Z.
  EXPECT_TRUE(eng::approxEqual(ai->transform().forward(), {0, 0, 1}, 1e-4f));

  // A hub that arrives later is found at the next half-second look.
  auto* hub = world.createObject("Hub")->addComponent<Tamsel::GameManager>();
  hub->player = kid->getComponent<Tamsel::PlayerManager>();
  ai->currentState = States::Chasing;
  // Just over half a second, so one look for the hub falls inside it.
  world.runFor(0.52);
  EXPECT_EQ(ai->targetObject(), kid);
  EXPECT_EQ(raised(*anim), std::vector<std::string>{"Walking"});
}

TEST_F(AiRoom, NotAliveForcesDeadAndStopsTheCharacter) {
  load();
  // It has to be walking first, or standing still afterwards would prove nothing.
  run(States::Chasing, 20);
  ASSERT_GT(eng::distance(pos(), {0, 0, 0}), 0.05f);
  ai->isAlive = false;
  run(States::Chasing, 30);
  EXPECT_EQ(ai->currentState, States::Dead);
  EXPECT_EQ(raised(*anim), std::vector<std::string>{"Dead"});
  EXPECT_FLOAT_EQ(agent->speed, 0);
  // Taken after 30 frames of being dead, so slowing down does not count as walking on.
  Vector3 stoppedAt = pos();
  step(20);
  EXPECT_LT(eng::distance(pos(), stoppedAt), 1e-3f) << "a dead character does not walk on";
}

TEST_F(AiRoom, LookRotationTurnsTowardTheHorizontalMotion) {
  load();
  // With the agent's own turning off, the turn checked below can be put down to LookRotation_Func.
  agent->updateRotation = false;
  ai->LookRotation_Func();
  EXPECT_TRUE(eng::approxEqual(ai->transform().forward(), {0, 0, 1}, 1e-4f)) << "at rest: no turn";
  run(States::Petrolling, 15);  // walking east to W0
  ASSERT_GT(agent->velocity().sqrLength(), 0.01f);
  ai->LookRotation_Func();  // frame time 0.02 s: factor 2, clamped to a full turn
  EXPECT_TRUE(eng::approxEqual(ai->transform().forward(), flat(agent->velocity()), 1e-3f));

  ai->m_NavMeshAgent = nullptr;
  // Facing is reset to +Z while the last motion was eastward, so a turn made without an agent
  // would be noticed.
  ai->transform().setRotation(eng::Quaternion::identity());
  ai->LookRotation_Func();
  EXPECT_TRUE(eng::approxEqual(ai->transform().forward(), {0, 0, 1}, 1e-4f)) << "no agent: nothing";
}

TEST_F(AiRoom, TheDumpShowsStateDestinationFlagsAndWaypoint) {
  load();
  run(States::Petrolling, 2);
  eng::Json dump = eng::dumpFields(*ai);
  EXPECT_EQ(dump["currentState"], "Petrolling");
  EXPECT_EQ(dump["raisedFlags"], eng::Json::array({"Walking"}));
  EXPECT_EQ(dump["waypointIndex"], 0);
  EXPECT_EQ(dump["target"], "Kid");
  // Read back from the agent, since the dump is compared number for number and the path's end need
  // not equal W0 exactly.
  Vector3 d = agent->destination();
  EXPECT_EQ(dump["agentDestination"], eng::Json::array({d.x, d.y, d.z}));
  EXPECT_EQ(dump["waypoints"], eng::Json::array({"W0", "W1", "W2"}));
}

// The test character of the gameplay scene walks its loop on the scene's navigation mesh.
class ScenePatrol : public test::Gameplay {};

TEST_F(ScenePatrol, VisitsItsWaypointsInOrderAdvancingWithinOneMetre) {
  load();
  auto* walker = comp<Tamsel::Ai_Scripted>("Walker/Character");
  ASSERT_TRUE(walker);
  auto* anim = walker->m_Animator.get();
  ASSERT_TRUE(anim && walker->m_NavMeshAgent);
  ASSERT_EQ(walker->waypoints.size(), 3u);
  ASSERT_EQ(walker->currentState, States::Petrolling);

  std::vector<int> visited{walker->patrolIndex()};
  float lastDistance = walker->waypointDistance();
  for (int i = 0; i < 50 * 30 && visited.size() < 5; ++i) {
    const int before = walker->patrolIndex();
    // Taken before the step, because the character may move during it and the position afterwards
    // is not the one the decision used.
    const Vector3 at = walker->transform().position();  // where this step measures from
    step();
    EXPECT_FALSE(anim->getBool("Running"));
    if (walker->patrolIndex() == before) {
      // Refreshed only on steps that do not advance, so at an advance it still holds the distance
      // left after the step before. Going from 1.02 m to 0.99 m passes; a value already below 1 m
      // means the advance came late.
      lastDistance = walker->waypointDistance();
      continue;
    }
    const Vector3 reached = walker->waypoints[static_cast<std::size_t>(before)]->transform().position();
    EXPECT_LT(eng::distance(at, reached), 1.0f) << "advanced from waypoint " << before;
    EXPECT_GE(lastDistance, 1.0f) << "waypoint " << before << " was not taken at the first step within 1 m";
    visited.push_back(walker->patrolIndex());
  }
  // Five entries show the whole loop, the wrap from 2 to 0, and that the patrol carries on after
  // it.
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1}));
}

}  // namespace
