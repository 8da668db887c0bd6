/*
 * Runs the collider, character controller and first-person controller components inside a real
 * World and checks what gameplay code sees. Each test builds objects through the fixture's
 * helpers, then either queries eng::Physics directly or advances the world with runFrames and
 * reads the outcome. Trigger hooks are observed by putting the same counting component on both the
 * volume and the player. Player input is written into the world's InputState before the frames
 * that should consume it.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsService.h"
#include "engine/player/FirstPersonController.h"

namespace {

using eng::Vector3;

// Counts the trigger hooks it receives.
class Zone : public eng::Component {
 public:
  int stays = 0, exits = 0, enters = 0;
  void OnTriggerEnter(eng::Collider&) override { ++enters; }
  void OnTriggerStay(eng::Collider&) override { ++stays; }
  void OnTriggerExit(eng::Collider&) override { ++exits; }
};

class PhysicsComponents : public ::testing::Test {
 protected:
  // The fixture is constructed anew for each test, so this registration is repeated under the same
  // name within one process.
  PhysicsComponents() { eng::TypeRegistry::instance().add<Zone>("TestZone"); }

  eng::GameObject* box(const char* name, Vector3 at, Vector3 size, int layer = 0, bool trigger = false) {
    auto* g = world.createObject(name);
    g->setLayer(layer);
    g->transform().setPosition(at);
    auto* c = g->addComponent<eng::BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    // The shape fields are written after addComponent, so rebuild comes last to apply them. Here
    // size is the full extent: 0.2 along z means 0.1 on either side of the centre.
    c->rebuild();
    return g;
  }
  eng::CharacterController* player(Vector3 at) {
    auto* g = world.createObject("Player");
    g->transform().setPosition(at);
    return g->addComponent<eng::CharacterController>();
  }

  eng::World world;
};

TEST_F(PhysicsComponents, RayHitsTheNearestColliderOnTheMaskAndSkipsDisabledOnes) {
  auto* near = box("Near", {0, 0, 3}, {1, 1, 0.2f}, 1);
  auto* far = box("Far", {0, 0, 6}, {1, 1, 0.2f}, 2);
  auto hit = eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), near);
  // The near box is centred at z = 3 and is 0.2 thick, so its front face lies at 2.9.
  EXPECT_NEAR(hit->distance, 2.9f, 1e-4f);

  hit = eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, 1u << 2);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), far) << "layer 1 is not on the mask";

  near->getComponent<eng::BoxCollider>()->setEnabled(false);
  hit = eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), far) << "a disabled collider is out of queries at once";
  far->setActive(false);
  EXPECT_FALSE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20));
  EXPECT_FALSE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 2.0f)) << "out of range";
}

TEST_F(PhysicsComponents, StayEveryStepAndExitOnceAlsoWhenTheVolumeIsDeactivated) {
  auto* zoneObj = box("Zone", {0, 1, 0}, {4, 4, 4}, 0, true);
  auto* zone = zoneObj->addComponent<Zone>();
  auto* cc = player({0, 1, 0});
  // The player carries a counter too, so the hooks can be checked on both sides of the contact.
  auto* seen = cc->gameObject().addComponent<Zone>();
  // Ten frames of 0.02 s give ten physics steps. The step that reports the enter also reports a
  // stay, hence 1 enter and 10 stays.
  world.runFrames(10, 0.02);
  EXPECT_EQ(zone->enters, 1);
  EXPECT_EQ(zone->stays, 10) << "one stay per physics step, on both sides";
  EXPECT_EQ(seen->stays, 10);
  cc->transform().setPosition({10, 1, 0});
  world.runFrames(5, 0.02);
  EXPECT_EQ(seen->exits, 1);
  EXPECT_EQ(seen->stays, 10);

  cc->transform().setPosition({0, 1, 0});
  world.runFrames(3, 0.02);
  zoneObj->setActive(false);
  world.runFrames(5, 0.02);
  EXPECT_EQ(seen->exits, 2) << "deactivating the volume while inside is an exit";
  // Ten stays from the first visit plus three from the second; the step that reports an exit adds
  // none.
  EXPECT_EQ(seen->stays, 13);
}

TEST_F(PhysicsComponents, CharacterCannotPassAWallAtTenFramesPerSecond) {
  box("Floor", {0, -0.05f, 0}, {40, 0.1f, 40});
  box("Wall", {0, 1.5f, 3}, {40, 3, 0.1f});
  auto* cc = player({0, 0.85f, 0});
  auto* fps = cc->gameObject().addComponent<eng::FirstPersonController>();
  // At 30 m/s and 0.1 s per frame the player asks for 3 m a frame, against a wall 0.1 m thick.
  fps->sprintSpeed = 30;  // far more than a wall's thickness per frame
  auto& in = eng::InputState::of(world);
  in.move = {0, 1};
  in.sprint = true;
  world.runFrames(30, 0.1);
  float z = cc->transform().position().z;
  // The wall's near face is at 3 - 0.05 = 2.95, and the centre must stay a radius in front of it,
  // with 1 cm of slack.
  EXPECT_LT(z, 3 - 0.05f - cc->radius + 0.01f) << "stopped in front of the wall, z=" << z;
  // The lower bound shows that the player really walked up to the wall instead of sticking at the
  // start.
  EXPECT_GT(z, 2.0f);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(cc->transform().position().y, 0.8f, 0.05f) << "gravity keeps it on the floor";

  // Sliding: a diagonal push along the wall keeps moving sideways.
  in.move = {1, 1};
  float x0 = cc->transform().position().x;
  world.runFrames(10, 0.1);
  EXPECT_GT(cc->transform().position().x, x0 + 1.0f);
  EXPECT_LT(cc->transform().position().z, 3 - 0.05f - cc->radius + 0.01f);
}

TEST_F(PhysicsComponents, LookTurnsBodyAndCameraWithSensitivityAndInvert) {
  auto* cc = player({0, 1, 0});
  auto* cam = world.createObject("Camera", &cc->gameObject());
  auto* fps = cc->gameObject().addComponent<eng::FirstPersonController>();
  fps->cameraPivot = eng::Ref<eng::GameObject>(cam);
  fps->lookSensitivityX = 2;
  auto& in = eng::InputState::of(world);
  in.look = {45, 10};
  world.runFrames(1, 0.02);
  // 45 units of look times a sensitivity of 2 turn the body by 90 degrees; the vertical axis is
  // not scaled by lookSensitivityX.
  EXPECT_NEAR(cc->transform().eulerAngles().y, 90, 1e-3f);
  EXPECT_NEAR(fps->pitch(), -10, 1e-3f) << "look up is a negative pitch";
  world.runFrames(1, 0.02);
  EXPECT_NEAR(cc->transform().eulerAngles().y, 90, 1e-3f) << "look deltas are consumed each frame";
  fps->invertY = true;
  in.look = {0, 10};
  world.runFrames(1, 0.02);
  // With invertY the same upward look adds 10 to the pitch of -10, which brings it back to 0.
  EXPECT_NEAR(fps->pitch(), 0, 1e-3f);
}

}  // namespace
