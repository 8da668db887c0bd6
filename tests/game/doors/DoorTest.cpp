/*
 * Tests the bedroom door's motion, its lock and the keys that open it. PerformTask toggles the
 * status in every case here, and the lock, the held item and the current task decide whether the
 * door really swings, so status and rotation are checked separately. The collider is off during a
 * motion and returns when it ends. KeyRules runs one test body over a table of room, task and key,
 * covering both the keys that work and those that are ignored.
 */
#include "game/doors/Door.h"

#include <gtest/gtest.h>

#include "support/CaseName.h"

#include <optional>

#include "game/inventory/PropsFixture.h"

namespace {

using eng::Quaternion;
using Status = Door::DoorStatus;
using Type = InventoryItem::ItemType;

class Doors : public test::Props {
 protected:
  Door* door() { return comp<Door>("Props/BedroomDoor"); }
  // Degrees between the door's local rotation and the given Euler angles.
  float offBy(float x, float y, float z) {
    return Quaternion::angle(door()->transform().localRotation(), Quaternion::euler(x, y, z));
  }
  bool colliderOn() { return door()->m_Collider->enabled(); }
  // Counts sounds started since the backend was created, so callers compare two readings. The cast
  // is unchecked and needs the world to run on the null audio backend.
  int voicesStarted() {
    return static_cast<eng::NullAudioBackend&>(world.service<eng::AudioService>()->backend()).startCount();
  }
};

TEST_F(Doors, AnUnlockedDoorSwingsOpenIn085AndShutIn065WithItsSounds) {
  door()->isDoorLocked = false;
  ASSERT_TRUE(colliderOn()) << "the creation-time close motion has ended";
  door()->PerformTask();
  EXPECT_EQ(door()->status(), Status::DoorOpen);
  EXPECT_EQ(lastClip(), "doorOpen");
  EXPECT_FALSE(colliderOn()) << "no second action mid-motion";
  // The waits add up to 0.4, 0.8 and 0.9 s: the first two fall inside the 0.85 s opening, the last
  // just after it. The closing below does the same around 0.65 s with 0.3, 0.6 and 0.7 s.
  seconds(0.4);
  EXPECT_GT(offBy(0, -110, 0), 5.0f) << "still turning";
  seconds(0.4);
  EXPECT_FALSE(colliderOn());
  seconds(0.1);
  EXPECT_LT(offBy(0, -110, 0), 0.01f);
  EXPECT_TRUE(colliderOn());

  door()->PerformTask();
  EXPECT_EQ(door()->status(), Status::DoorClose);
  EXPECT_EQ(lastClip(), "doorClose");
  seconds(0.3);
  EXPECT_GT(offBy(0, 0, 0), 5.0f) << "still turning";
  seconds(0.3);
  EXPECT_FALSE(colliderOn());
  seconds(0.1);
  EXPECT_LT(offBy(0, 0, 0), 0.01f);
  EXPECT_TRUE(colliderOn());
}

TEST_F(Doors, ALockedDoorOffersItsActionStaysShutAndTogglesOnlyItsStatus) {
  ASSERT_TRUE(door()->isDoorLocked);
  door()->Interact(true);
  EXPECT_TRUE(active("HUD/General/ActionBtn")) << "locked or not, the action shows";
  int voices = voicesStarted();
  door()->PerformTask();
  EXPECT_EQ(door()->status(), Status::DoorOpen);
  // Has to be read before message(), which lets about a second pass; by then the 0.65 s close
  // motion would be over and the collider back on.
  EXPECT_FALSE(colliderOn()) << "off for the close motion all the same";
  EXPECT_EQ(message(), "Door is Locked use key to unlock...");
  door()->PerformTask();
  EXPECT_EQ(door()->status(), Status::DoorClose) << "toggled twice";
  // Longer than the 0.65 s close motion that the second action started.
  seconds(0.7);
  EXPECT_LT(offBy(0, 0, 0), 0.01f);
  EXPECT_TRUE(colliderOn());
  EXPECT_EQ(voicesStarted(), voices) << "a locked door makes no door sound";
}

TEST_F(Doors, ALockedDoorAsksForTheKeyWhenAnotherItemIsHeld) {
  InventoryItem* meat = hold("Meat");
  door()->PerformTask();
  EXPECT_EQ(message(), "Select the key first...");
  EXPECT_EQ(current(), meat) << "the item stays in the hand";
  EXPECT_TRUE(door()->isDoorLocked);
}

// The door ends fully open while its status still says closed, so code that moves a door this way
// must not expect the status to follow.
TEST_F(Doors, HandleDoorMovesTheDoorWithoutTouchingItsStatus) {
  door()->HandleDoor(Status::DoorOpen);
  seconds(0.9);
  EXPECT_LT(offBy(0, -110, 0), 0.01f);
  EXPECT_EQ(door()->status(), Status::DoorClose);
}

// One row of the key table. A row with a message expects the door to open and the task to advance
// by one; a row without one expects the key, the lock and the task to stay as they were.
struct KeyCase {
  const char* what;
  RoomName room;
  int task;
  Type key;
  const char* message;  // null: the key does nothing and nothing is said
  // Whether the door was still locked when the task advanced: the two rooms order their
  // steps differently.
  std::optional<bool> lockedAtAdvance;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's label instead of its raw
// bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class KeyRules : public Doors, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyRules, AKeyOpensOnlyTheDoorOfTheCurrentTask) {
  const KeyCase& c = GetParam();
  door()->roomName = c.room;
  item("Key")->itemType = c.key;
  jumpToTask(c.task);
  std::optional<bool> lockedAtAdvance;
  // The next task's start event fires at the moment of the advance, so the listener records the
  // lock state in the middle of PerformTask, which can't be seen from outside. For task 14 it
  // listens on tasks[15]. If the task never advances, the value stays empty and matches the
  // nullopt rows.
  tasks()->tasks[static_cast<std::size_t>(c.task + 1)]->startEvent.addListener(
      [&] { lockedAtAdvance = door()->isDoorLocked; });
  InventoryItem* key = hold("Key");

  door()->PerformTask();
  EXPECT_EQ(lockedAtAdvance, c.lockedAtAdvance);
  if (!c.message) {
    EXPECT_FALSE(messageShown());
    EXPECT_TRUE(door()->isDoorLocked);
    // As the status reads open although the door stays shut, the rotation is checked again after
    // 0.9 s, when either motion would have ended.
    EXPECT_EQ(door()->status(), Status::DoorOpen) << "the status toggles all the same";
    EXPECT_EQ(current(), key);
    EXPECT_TRUE(key->gameObject().activeInHierarchy());
    EXPECT_EQ(currentTask(), c.task);
    seconds(0.9);
    EXPECT_LT(offBy(0, 0, 0), 0.01f);
    return;
  }
  EXPECT_FALSE(door()->isDoorLocked);
  EXPECT_EQ(door()->status(), Status::DoorOpen);
  EXPECT_EQ(lastClip(), "doorOpen");
  EXPECT_EQ(current(), nullptr);
  // The used key leaves both the hand and its inventory slot; a check of the current item alone
  // would miss a key left in the slot.
  EXPECT_EQ(inv()->inventoryItems[0], nullptr);
  EXPECT_FALSE(key->gameObject().activeSelf()) << "the used key is hidden";
  EXPECT_EQ(currentTask(), c.task + 1);
  EXPECT_EQ(message(), c.message);  // 1 s on: the opening is over
  EXPECT_LT(offBy(0, -110, 0), 0.01f);
  EXPECT_TRUE(colliderOn());
}

// Room and task decide, not the exact key: at task 14 the store key opens the bedroom, and at task
// 8 two different keys open the storage room. The bedroom advances the task before it unlocks, the
// storage room unlocks first. The remaining rows pair a room with a task that does not open it.
INSTANTIATE_TEST_SUITE_P(
    Doors, KeyRules,
    ::testing::Values(
        KeyCase{"bedroom door at 14 with the store key", RoomName::Bedroom, 14, Type::StoreKey,
                "Bedroom room is open now...", true},
        KeyCase{"storage door at 8 with the bedroom key", RoomName::StorageRoom, 8, Type::BedroomKey,
                "Storage room is open now...", false},
        KeyCase{"storage door at 8 with the main-door key", RoomName::StorageRoom, 8, Type::MainDoor_Key,
                "Storage room is open now...", false},
        KeyCase{"bedroom door at 8", RoomName::Bedroom, 8, Type::BedroomKey, nullptr, std::nullopt},
        KeyCase{"storage door at 14", RoomName::StorageRoom, 14, Type::StoreKey, nullptr, std::nullopt},
        KeyCase{"kitchen door at 14", RoomName::Kitchen, 14, Type::BedroomKey, nullptr, std::nullopt},
        KeyCase{"bedroom door at 12", RoomName::Bedroom, 12, Type::BedroomKey, nullptr, std::nullopt}),
    test::NameFromWhat());

TEST_F(Doors, UnlockingTakesOverTheCloseMotionOfTheSameAction) {
  door()->roomName = RoomName::Bedroom;
  jumpToTask(14);
  hold("Key");
  door()->PerformTask();
  // If the close motion still ran, it would have switched the collider on at 0.65 s. At 0.7 s it
  // is still off, and at 0.9 s the 0.85 s opening is complete.
  seconds(0.7);  // past the 0.65 s close motion the action started first
  EXPECT_FALSE(colliderOn()) << "still opening";
  seconds(0.2);
  EXPECT_LT(offBy(0, -110, 0), 0.01f);
  EXPECT_TRUE(colliderOn());
}

}  // namespace
