/*
 * Checks how the player passes trigger volumes on to zone components, using two counting zones on
 * one object.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "game/triggers/TriggerSystem.h"
#include "support/GameplayFixture.h"

namespace {

// Counts what the player forwards to it.
class CountingZone : public Tamsel::TriggerSystem {
 public:
  int enters = 0, exits = 0;
  void Enter_Trigger() override { ++enters; }
  void Exit_Trigger() override { ++exits; }
};

// A second contract implementation on the same object, which must not be called.
class SecondZone : public Tamsel::TriggerSystem {
 public:
  int enters = 0;
  void Enter_Trigger() override { ++enters; }
};

class ZoneForwarding : public test::Gameplay {};

// The zone is placed on the player, so contact exists from the first step and ten steps give
// exactly ten enters.
TEST_F(ZoneForwarding, StandingInsideCallsEnterEveryStepAndLeavingCallsExitOnce) {
  eng::TypeRegistry::instance().add<CountingZone, Tamsel::TriggerSystem>("TestCountingZone");
  eng::TypeRegistry::instance().add<SecondZone, Tamsel::TriggerSystem>("TestSecondZone");
  loadText(R"({"objects": [{"name": "Player", "position": [0, 0.85, 0],
    "components": [{"type": "CharacterController"}, {"type": "PlayerManager"}]}]})");
  auto* zoneObj = world.createObject("Zone");
  zoneObj->transform().setPosition(obj("Player")->transform().position());
  auto* box = zoneObj->addComponent<eng::BoxCollider>();
  box->size = {2, 2, 2};
  box->isTrigger = true;
  box->rebuild();
  auto* zone = zoneObj->addComponent<CountingZone>();
  // Added after the counting zone, so a zone lookup that took more than the first match would
  // raise this count.
  auto* second = zoneObj->addComponent<SecondZone>();
  step(10);
  EXPECT_EQ(zone->enters, 10) << "once per physics step";
  EXPECT_EQ(second->enters, 0) << "only the first zone contract of the volume";
  // The box is 2 wide around x = 0 and z = 0 and so ends at 1; a player moved to 4 and -4 is well
  // outside. Five more steps must still give a single exit.
  obj("Player")->transform().setPosition({4, 0.85f, -4});
  step(5);
  EXPECT_EQ(zone->exits, 1);
  EXPECT_EQ(zone->enters, 10);
}

}  // namespace
