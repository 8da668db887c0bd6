#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/tasks/TaskTriggers.h"
#include "support/GameplayFixture.h"

namespace {

using eng::Vector3;

// Records what the aiming step tells it.
class Probe : public Tamsel::GenericInteraction {
 public:
  std::vector<bool> calls;
  int performed = 0;
  void Interact(bool s) override {
    calls.push_back(s);
    GenericInteraction::Interact(s);
  }
  void PerformTask() override {
    GenericInteraction::PerformTask();
    ++performed;
  }
};

// The hub in a room with a floor and a ceiling: the player stands at z = -4 with its eye at
// 1.45 m and reaches 20 m; the HUD has the crosshair and the action button.
constexpr const char* kRoom = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager",
    "fields": {"player": "Player", "playerCamera": "Player/Camera", "UI": "HUD"}}]},
  {"name": "Floor", "position": [0, -0.1, 0], "scale": [12, 0.2, 14],
   "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1], "isStatic": true}}]},
  {"name": "Ceiling", "position": [0, 2.9, 0], "scale": [12, 0.2, 14],
   "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1], "isStatic": true}}]},
  {"name": "Player", "position": [0, 0.85, -4], "layer": 9, "components": [
     {"type": "CharacterController", "fields": {"radius": 0.3, "height": 1.6, "collisionMask": -513}},
     {"type": "PlayerManager", "fields": {"playerCamera": "Player/Camera:Camera", "layerMask": -513, "range": 20}}],
   "children": [{"name": "Camera", "position": [0, 0.6, 0], "components": [{"type": "Camera"}]}]},
  {"name": "HUD", "components": [{"type": "UI_Manager", "fields": {"GM": "GameManager", "generalCnvs": "HUD/General",
     "crossHair": "HUD/General/CrossHair:Image", "actionBtn": "HUD/General/ActionBtn:Button"}}],
   "children": [{"name": "General", "children": [
     {"name": "CrossHair", "components": [{"type": "Image"}]},
     {"name": "ActionBtn", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]}]}]}
]})";

class Aiming : public test::Gameplay {
 protected:
  Aiming() { eng::TypeRegistry::instance().add<Probe, Tamsel::GenericInteraction>("TestProbe"); }

  Probe* probeAt(const char* name, Vector3 at) {
    auto* g = world.createObject(name);
    g->setLayer(8);
    g->transform().setPosition(at);
    auto* c = g->addComponent<eng::BoxCollider>();
    c->size = {0.5f, 0.5f, 0.5f};
    c->rebuild();
    return g->addComponent<Probe>();
  }
  Tamsel::PlayerManager* player() { return comp<Tamsel::PlayerManager>("Player"); }
  void look(Vector3 target) {
    auto* cam = obj("Player/Camera");
    cam->transform().lookAt(target);
  }
  bool buttonShown() { return active("HUD/General/ActionBtn"); }
};

TEST_F(Aiming, AimInRangeShowsTheButtonAndEmptySpaceClearsIt) {
  loadText(kRoom);
  auto* p = probeAt("Target", {0, 1.45f, -1});  // 3 m ahead of the player
  seconds(0.6);  // its start routine finds the hub
  look({0, 1.45f, -1});
  step(2);
  EXPECT_TRUE(buttonShown());
  EXPECT_TRUE(player()->Interacting);
  EXPECT_GE(std::count(p->calls.begin(), p->calls.end(), true), 2) << "told every physics step";
  // Empty space: nothing within reach of the ray (walls count as something).
  player()->range = 0.5f;
  step(1);
  EXPECT_FALSE(buttonShown());
  EXPECT_EQ(p->calls.back(), false);
  EXPECT_FALSE(player()->Interacting);
}

TEST_F(Aiming, ANonInteractableHitKeepsTheRememberedObject) {
  loadText(kRoom);
  auto* p = probeAt("Target", {0, 1.45f, -1});
  seconds(0.6);
  look({0, 1.45f, -1});
  step(1);
  look({0, 10, -4});  // the ceiling: on the mask, not interactable
  p->calls.clear();
  step(2);
  EXPECT_EQ(p->calls, (std::vector<bool>{true, true}));
  EXPECT_TRUE(buttonShown());
}

TEST_F(Aiming, BeyondRangeShowsNothing) {
  loadText(kRoom);
  player()->range = 2;
  auto* p = probeAt("Far", {0, 1.45f, -1});
  seconds(0.6);
  p->calls.clear();
  look({0, 1.45f, -1});
  step(3);
  EXPECT_FALSE(buttonShown());
  EXPECT_TRUE(p->calls.empty());
}

TEST_F(Aiming, SweepingFromOneToTheNextSendsNoFalseToTheFirst) {
  loadText(kRoom);
  auto* a = probeAt("DrawerA", {-0.26f, 1.45f, -1});
  auto* b = probeAt("DrawerB", {0.26f, 1.45f, -1});
  seconds(0.6);
  a->calls.clear();
  b->calls.clear();
  look({-0.26f, 1.45f, -1});
  step(1);
  look({0.26f, 1.45f, -1});
  step(1);
  EXPECT_EQ(a->calls, (std::vector<bool>{true}));
  EXPECT_EQ(b->calls, (std::vector<bool>{true}));
}

TEST_F(Aiming, ActionButtonPerformsTheRememberedObjectOnceAndResets) {
  loadText(kRoom);
  auto* p = probeAt("Target", {2, 1.45f, -1});  // off the starting line of sight
  seconds(0.6);
  player()->DoAction();  // nothing remembered yet
  EXPECT_EQ(p->performed, 0);
  EXPECT_FALSE(buttonShown());
  look({2, 1.45f, -1});
  step(1);
  comp<eng::ui::Button>("HUD/General/ActionBtn")->click();
  EXPECT_EQ(p->performed, 1);
  EXPECT_FALSE(buttonShown()) << "reset after the action";
  step(1);
  EXPECT_TRUE(buttonShown()) << "still aimed at: remembered again on the next step";
}

TEST_F(Aiming, AnInteractableIsInertUntilItsStartRoutineFindsTheHub) {
  // No game manager: the interactable waits in 0.5 s steps.
  ASSERT_TRUE(world.scenes().loadFromText(R"({"objects":[{"name":"Cam","components":[{"type":"Camera"}]}]})", "bare.json"));
  auto* p = probeAt("Lonely", {0, 0, 2});
  step(30);
  EXPECT_TRUE(p->calls.empty());
  auto* hub = world.createObject("Hub")->addComponent<Tamsel::GameManager>();
  (void)hub;
  seconds(0.5);
  EXPECT_EQ(p->calls, (std::vector<bool>{false})) << "starts in its not-aimed-at look";
}

// The walk into the kitchen is about the level's rooms and zones, so it loads the level.
TEST_F(Aiming, WalkingIntoTheKitchenFinishesTaskZeroThroughItsZone) {
  load();
  ASSERT_EQ(currentTask(), 0);
  auto& in = eng::InputState::of(world);
  in.move = {0, 1};
  seconds(3.5);  // 2.5 m/s from z = -4.5 through the door gap into the kitchen zone
  in.move = {};
  EXPECT_EQ(currentTask(), 1);
  EXPECT_GT(obj("Player")->transform().position().z, 2.0f);
}

}  // namespace
