/*
 * Follows an item from being aimed at, through the pick-up, to its place in the hand and its slot,
 * and on to the task it finishes. Most tests call Interact or PerformTask directly and then read
 * the results from the inventory, the HUD and the task number; one goes through the player's ray
 * and DoAction instead. Fields such as itemType, baked and dogEating are set by hand, which lets
 * one scene object stand in for several kinds of item.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "game/inventory/PropsFixture.h"

namespace {

using eng::Vector3;
using Type = InventoryItem::ItemType;

class Items : public test::Props {
 protected:
  bool buttonShown() { return active("HUD/General/ActionBtn"); }
};

struct AimCase {
  const char* what;
  Type type;
  bool picked, dogEating;
  bool actionable;
};

TEST_F(Items, AimingShowsTheActionOnlyWhenThePickUpMakesSense) {
  const AimCase cases[] = {
      {"meat in the world", Type::Meat, false, false, true},
      {"meat already picked", Type::Meat, true, false, false},
      {"store key before the dog eats", Type::StoreKey, false, false, false},
      {"store key while the dog eats", Type::StoreKey, false, true, true},
      {"the mop is collected by the mop, not by aiming", Type::Mop, false, false, false},
  };
  InventoryItem* it = item("Key");
  auto* outline = it->m_Outline.get();
  for (const auto& c : cases) {
    it->itemType = c.type;
    it->picked = c.picked;
    it->dogEating = c.dogEating;
    // Button and outline are switched off before each case, or the first case, which turns both
    // on, would make the second fail.
    ui()->HandleCrossHair(false);
    outline->setEnabled(false);
    it->Interact(true);
    EXPECT_EQ(buttonShown(), c.actionable) << c.what;
    EXPECT_EQ(outline->enabled(), c.actionable) << c.what;
  }
}

TEST_F(Items, AimingAtTheMeatOnTheCounterAndActingPicksItUp) {
  // Stand in front of the counter and look at the meat: the ray reaches its collider.
  InventoryItem* meat = item("Meat");
  obj("Player")->transform().setPosition({4.3f, 0.85f, -2.3f});
  obj("Player/Camera")->transform().lookAt({4.3f, 0.86f, -1.0f});
  // The ray is cast during physics steps, so the turned camera has no effect on the button until
  // some have run.
  step(2);
  ASSERT_TRUE(buttonShown());
  EXPECT_TRUE(meat->m_Outline->enabled());
  comp<Tamsel::PlayerManager>("Player")->DoAction();
  EXPECT_TRUE(meat->picked);
  EXPECT_EQ(inv()->inventoryItems[0].get(), meat);
  step(2);
  EXPECT_FALSE(buttonShown()) << "the ray no longer finds it";
}

TEST_F(Items, PickingUpMovesTheItemIntoTheHandAndTheFirstFreeSlot) {
  InventoryItem* key = item("Key");
  key->placeIn_Invtry = {0.05f, 0.02f, 0.1f};
  key->rotIn_Invtry = {0, 90, 0};
  key->PerformTask();
  EXPECT_EQ(lastClip(), "swipe");
  EXPECT_TRUE(key->picked);
  EXPECT_FALSE(key->gameObject().activeSelf()) << "in a slot, not in the hand";
  EXPECT_FALSE(key->getComponent<eng::Collider>()->enabled());
  EXPECT_EQ(key->transform().parent(), &obj("Player/Camera/Hand")->transform());
  EXPECT_EQ(inv()->inventoryItems[0].get(), key);
  EXPECT_EQ(icon(0), key->sprite);
  EXPECT_EQ(current(), nullptr);
  // The two waits bracket the move: unfinished after 0.4 s, finished by 0.8 s. The item is
  // inactive meanwhile, so the move must not depend on its object being active.
  seconds(0.4);
  EXPECT_GT(eng::distance(key->transform().localPosition(), key->placeIn_Invtry), 0.01f) << "still moving";
  seconds(0.4);
  EXPECT_LT(eng::distance(key->transform().localPosition(), key->placeIn_Invtry), 1e-4f);
  EXPECT_LT(eng::Quaternion::angle(key->transform().localRotation(), eng::Quaternion::euler(0, 90, 0)), 0.01f);
}

TEST_F(Items, TheMopSnapsIntoTheHandAtOnce) {
  InventoryItem* mop = item("Bulb");
  mop->itemType = Type::Mop;
  mop->placeIn_Invtry = {0, -0.1f, 0.2f};
  mop->PerformTask();
  // Measured with no time passed since the pick-up, where the key in the test above is still on
  // its way after 0.4 s.
  EXPECT_LT(eng::distance(mop->transform().localPosition(), mop->placeIn_Invtry), 1e-4f);
  EXPECT_EQ(inv()->inventoryItems[0].get(), mop);
}

TEST_F(Items, ASecondItemOfAHeldTypeIsRefusedButStillFinishesItsTask) {
  item("Meat")->PerformTask();  // task 0: no task of the meat's
  InventoryItem* second = item("Bulb");
  second->itemType = Type::Meat;
  // Raw meat finishes task 2, so the refused pick-up has a task to finish. The jump comes after
  // the first pick-up, which would otherwise have used that task up.
  jumpToTask(2);
  second->PerformTask();
  EXPECT_FALSE(second->picked) << "stays where it is";
  EXPECT_TRUE(second->gameObject().activeSelf());
  EXPECT_EQ(inv()->inventoryItems[1], nullptr);
  EXPECT_EQ(currentTask(), 3) << "task progress is evaluated all the same";
  EXPECT_EQ(message(), "Already have this item...");
}

struct TaskCase {
  Type type;
  bool baked, dogEating;
  int task;
  bool advances;
};

// The table pairs each advancing case with near misses: raw meat counts at task 2 but not at 3,
// baked meat the other way round, and the store key at task 6 only while the dog eats.
TEST_F(Items, EachPickUpFinishesOnlyItsOwnTask) {
  const TaskCase cases[] = {
      {Type::Meat, false, false, 2, true},        {Type::Meat, true, false, 2, false},
      {Type::Meat, true, false, 3, true},         {Type::Meat, false, false, 3, false},
      {Type::StoreKey, false, true, 6, true},     {Type::StoreKey, false, false, 6, false},
      {Type::bulb, false, false, 10, true},       {Type::BedroomKey, false, false, 13, true},
      {Type::BedroomKey, false, false, 14, false}, {Type::MainDoor_Key, false, false, 13, false},
      {Type::bulb, false, false, 13, false},
  };
  for (const auto& c : cases) {
    auto* it = world.createObject("Case")->addComponent<InventoryItem>();
    step(1);  // its start routine finds the hub
    it->itemType = c.type;
    it->baked = c.baked;
    it->dogEating = c.dogEating;
    jumpToTask(c.task);
    it->PerformTask();
    EXPECT_EQ(currentTask(), c.advances ? c.task + 1 : c.task)
        << "type " << static_cast<int>(c.type) << " at task " << c.task;
    // Frees the slot for the next case. Without this the second meat would be refused as a
    // duplicate, and the eleven cases would not start from an empty inventory.
    inv()->RemoveItem(0);
  }
}

TEST_F(Items, CookedMeatCanBePickedAgainAfterTheRawMeatLeftItsSlot) {
  InventoryItem* meat = hold("Meat");
  // Taking the item out frees its slot but the test clears picked itself, as the oven is not part
  // of it. With baked set, the second pick-up then finishes task 3 instead of task 2.
  ASSERT_TRUE(inv()->RemoveCurrentItem());  // into the oven
  meat->picked = false;                     // what the oven does when it is cooked
  meat->baked = true;
  jumpToTask(3);
  meat->PerformTask();
  EXPECT_TRUE(meat->picked);
  EXPECT_EQ(inv()->inventoryItems[0].get(), meat);
  EXPECT_EQ(currentTask(), 4);
}

}  // namespace
