/*
 * Drives the fridge door of the props scene through PerformTask and HandleDoor, letting time run
 * between the calls. A motion switches the collider off and gives it back at the end, so the tests
 * read rotation and collider together. PerformTask toggles the status, HandleDoor does not.
 */
#include "game/doors/CabinateDoor.h"

#include <gtest/gtest.h>

#include "game/inventory/PropsFixture.h"

namespace {

using eng::Quaternion;
using Status = CabinateDoor::DoorStatus;
using Kind = CabinateDoor::CabinateType;

class Cabinets : public test::Props {
 protected:
  CabinateDoor* fridge() { return comp<CabinateDoor>("Props/FridgeDoor"); }
  float offBy(eng::Vector3 euler) {
    return Quaternion::angle(fridge()->transform().localRotation(), Quaternion::euler(euler));
  }
};

struct SoundCase {
  Kind kind;
  const char* opened;
  const char* closed;
};

TEST_F(Cabinets, FridgeDoorsAndCabinetDoorsEachPlayTheirOwnSounds) {
  const SoundCase cases[] = {
      {Kind::FridgeDoor, "fridgeDoorOpen", "fridgeDoorClose"},
      {Kind::SimpleCabinateDoor, "doorOpen", "doorClose"},
  };
  // Both kinds use the same door, so the closing half of a pass also restores the shut, closed
  // state the next pass starts from.
  for (const auto& c : cases) {
    CabinateDoor* d = fridge();
    d->cabinateType = c.kind;
    d->PerformTask();
    EXPECT_EQ(d->doorStatus, Status::DoorOpen);
    EXPECT_EQ(lastClip(), c.opened);
    EXPECT_FALSE(d->m_Collider->enabled());
    seconds(0.3);
    EXPECT_GT(offBy(d->expectedRotation), 5.0f) << "still turning";
    // The checks bracket the 0.65 s opening: at 0.6 s the collider is still off, at 0.68 s the
    // door has arrived and it is on.
    seconds(0.3);
    EXPECT_FALSE(d->m_Collider->enabled());
    seconds(0.08);
    EXPECT_LT(offBy(d->expectedRotation), 0.01f) << "open in 0.65 s";
    EXPECT_TRUE(d->m_Collider->enabled());
    d->PerformTask();
    EXPECT_EQ(lastClip(), c.closed);
    seconds(0.52);
    EXPECT_LT(offBy({}), 0.01f) << "shut in 0.5 s";
    EXPECT_TRUE(d->m_Collider->enabled());
  }
}

TEST_F(Cabinets, ALockedCabinetSaysSoAndStaysShut) {
  fridge()->isCabinateLocked = true;
  fridge()->PerformTask();
  // The status toggles even when the lock holds the door, so it tells nothing about the pose; the
  // rotation check below does.
  EXPECT_EQ(fridge()->doorStatus, Status::DoorOpen);
  EXPECT_EQ(message(), "Cabinate is Locked...");
  EXPECT_LT(offBy({}), 0.01f);
}

TEST_F(Cabinets, BothHandleDoorFormsMoveWithoutTouchingTheStatus) {
  fridge()->HandleDoor(true);
  seconds(0.7);
  EXPECT_LT(offBy(fridge()->expectedRotation), 0.01f);
  // The overload taking a status drives the closing here, the bool one the opening above.
  fridge()->HandleDoor(Status::DoorClose);
  EXPECT_FALSE(fridge()->m_Collider->enabled());
  seconds(0.55);
  EXPECT_LT(offBy({}), 0.01f);
  EXPECT_TRUE(fridge()->m_Collider->enabled());
  EXPECT_EQ(fridge()->doorStatus, Status::DoorClose);
}

}  // namespace
