#include "game/autoplay/AutoPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Outline.h"
#include "game/adversaries/Parent.h"
#include "game/core/Data.h"
#include "game/fixtures/PhotoFrame.h"
#include "support/GameplayFixture.h"

namespace {

using Tamsel::AutoplaySettings;
using Tamsel::AutoPlayer;

// A parent at the origin looking along +Z with its default sight (2.5 m, 55°), and a wall on
// the obstacle layer 2 m to its left.
constexpr const char* kParentScene = R"({"objects": [
  {"name": "Parent", "components": [{"type": "Parent", "fields": {"eyePoint": "Parent/Eye", "obstacleLayer": 2}}],
   "children": [{"name": "Eye", "position": [0, 1.6, 0]}]},
  {"name": "Wall", "layer": 1, "position": [-1, 1.5, 1], "scale": [0.2, 3, 0.2],
   "components": [{"type": "BoxCollider"}]}
]})";

struct SightCase {
  const char* name;
  eng::Vector3 child;
  float margin;
  bool seen;
};

// The listed case reads as its question: where the child stands and what the parent decides.
void PrintTo(const SightCase& c, std::ostream* os) {
  *os << "a child at (" << c.child.x << ", " << c.child.y << ", " << c.child.z << ") with " << c.margin
      << " m of margin is " << (c.seen ? "seen" : "unseen");
}

class ParentSight : public test::Gameplay, public ::testing::WithParamInterface<SightCase> {};

TEST_P(ParentSight, FollowsThePerceptionTests) {
  loadText(kParentScene);
  auto* parent = comp<Tamsel::Parent>("Parent");
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(Tamsel::parentWouldSee(*parent, GetParam().child, GetParam().margin), GetParam().seen);
}

// 30° off the facing at 2 m is (1.0, z 1.73); 20° is (0.68, 1.88). The wall stands on the line
// to (-2, 1.6, 2).
INSTANTIATE_TEST_SUITE_P(
    Cases, ParentSight,
    ::testing::Values(SightCase{"InFrontAt2m", {0, 1.6f, 2}, 0, true},
                      SightCase{"InFrontAt3m", {0, 1.6f, 3}, 0, false},
                      SightCase{"At3mWithAMetreOfMargin", {0, 1.6f, 3}, 1.0f, true},
                      SightCase{"ThirtyDegreesOff", {1.0f, 1.6f, 1.73f}, 0, false},
                      SightCase{"ThirtyDegreesOffWithMargin", {1.0f, 1.6f, 1.73f}, 0.5f, true},
                      SightCase{"TwentyDegreesOff", {0.68f, 1.6f, 1.88f}, 0, true},
                      SightCase{"Behind", {0, 1.6f, -1}, 0.5f, false},
                      SightCase{"BehindTheWall", {-1.2f, 1.6f, 1.2f}, 0, false}),
    [](const ::testing::TestParamInfo<SightCase>& c) { return std::string(c.param.name); });

// The rules level with its task list given objects to act on, as a level's data gives them.
class RulesPlay : public test::Gameplay {
 protected:
  void SetUp() override {
    eng::Random::InitState(3);
    load("Rules");
  }
  // Lists the objects at `paths` as task `n`'s outlines, adding an outline where there is none.
  void outline(int n, std::vector<eng::GameObject*> objects) {
    auto* task = tasks()->tasks.at(static_cast<std::size_t>(n)).get();
    for (auto* o : objects) {
      ASSERT_NE(o, nullptr);
      auto* l = o->getComponent<eng::Outline>();
      if (!l) l = o->addComponent<eng::Outline>();
      task->outlines.emplace_back(l);
    }
  }
  void startAt(int n) {
    Tamsel::Data::SetData_Int(Tamsel::Data::TaskNumber, n);
    tasks()->Init_Task();
  }
  Tamsel::AutoplayResult play(AutoplaySettings settings) {
    settings.output = [this](const std::string& line) { lines.push_back(line); };
    AutoPlayer bot(world, settings);
    return bot.run();
  }
  std::vector<std::string> lines;
};

// From the raw meat to the exit: items picked up, the oven's door opened and the meat cooked,
// the dog fed and its key taken, the lamp without and with its bulb, the exhaust's alert
// cleared at the study desk, the frame's code typed on the keypad, the window and the exit
// walked into; caught once on the way and every spot mopped.
TEST_F(RulesPlay, PlaysTheTaskChainToTheEscape) {
  auto* frame = world.findObjectOfType<PhotoFrame>(true);
  ASSERT_NE(frame, nullptr);
  outline(2, {obj("Props/Meat")});
  outline(3, {obj("Fixtures/Oven"), obj("Props/Meat")});
  outline(4, {obj("Zones/Window")});
  outline(5, {obj("Bowl")});
  outline(6, {obj("DogZone/StoreKey")});
  outline(7, {obj("Zones/Desk")});
  outline(8, {obj("Fixtures/Exhaust")});
  outline(9, {obj("Fixtures/Lamp")});
  outline(10, {obj("Fixtures/Bulb")});
  outline(11, {obj("Fixtures/Holder")});
  outline(12, {obj("Fixtures/Lamp")});
  outline(13, {obj("Fixtures/Exhaust")});
  outline(14, {obj("Fixtures/Exhaust")});
  outline(15, {&frame->gameObject()});
  outline(16, {obj("MainDoor/Handle")});
  outline(17, {obj("Zones/Exit")});
  startAt(2);
  AutoplaySettings s;
  s.seed = 5;
  s.catchAtTask = 2;
  s.catcher = AutoplaySettings::Catcher::Dog;
  s.gameSecondsLimit = 300;
  const auto r = play(s);
  EXPECT_TRUE(r.escaped) << "stuck at task " << r.stuckTask;
  EXPECT_EQ(r.catches, 1);
  EXPECT_EQ(r.spotsCleaned, 3);
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines.front().rfind("{\"task\":2,\"t\":", 0), 0u) << lines.front();
  EXPECT_EQ(lines.back().rfind("{\"task\":17,\"t\":", 0), 0u) << lines.back();
  EXPECT_TRUE(r.problems.empty()) << r.problems.front();
}

// A marker in no zone is stood on, then the task's next target follows.
TEST_F(RulesPlay, StandsOnAPlainMarkerThenGoesOn) {
  eng::GameObject* marker = world.createObject("Marker");
  marker->transform().setPosition({4, 0, -3});
  outline(2, {marker, obj("Props/Meat")});
  startAt(2);
  AutoplaySettings s;
  s.getCaught = false;
  s.gameSecondsLimit = 30;
  std::vector<eng::Vector3> at;
  s.trace = [&](double, const std::string&) { at.push_back(obj("Player")->transform().position()); };
  play(s);
  EXPECT_EQ(currentTask(), 3);
  EXPECT_TRUE(std::any_of(at.begin(), at.end(), [](eng::Vector3 p) { return std::hypot(p.x - 4, p.z + 3) < 0.5f; }));
}

TEST_F(RulesPlay, TheFatherCatchesAndTheRunGoesOn) {
  AutoplaySettings s;
  s.catchAtTask = 0;
  s.catcher = AutoplaySettings::Catcher::Parent;
  s.gameSecondsLimit = 40;
  const auto r = play(s);
  EXPECT_EQ(r.catches, 1);
  EXPECT_EQ(r.spotsCleaned, 3);
  EXPECT_FALSE(Tamsel::GameManager::instacne->isCleaning);
}

// Task 0 of the rules level has nothing to act on: the limit passes, counted in frames.
TEST_F(RulesPlay, StopsAtTheLimitWithTheTaskItWasStuckOn) {
  AutoplaySettings s;
  s.getCaught = false;
  s.gameSecondsLimit = 3;
  const auto r = play(s);
  EXPECT_FALSE(r.escaped);
  EXPECT_EQ(r.stuckTask, 0);
  EXPECT_EQ(r.frames, 150);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(r.summary(0)["stuck"], 0);
}

}  // namespace
