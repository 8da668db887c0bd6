/*
 * Drives the four inventory slots by taps, direct calls and keys, and checks that the current
 * item, its visibility, the slot's marker and icon, the sound and the message agree. A pick-up
 * only fills a slot; a tap on that slot then makes the item current and shows it in the hand.
 * Slots and SlotKeys share pickTwo, which gives a known start: meat in slot 0, key in slot 1, hand
 * empty.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/inventory/PropsFixture.h"

namespace {

using Type = InventoryItem::ItemType;

class Slots : public test::Props {
 protected:
  // Meat in slot 0, the key in slot 1, neither in the hand.
  void pickTwo() {
    meat = item("Meat");
    key = item("Key");
    meat->PerformTask();
    key->PerformTask();
    // A failed ASSERT leaves only this helper, and the calling test goes on, so look at the first
    // failure reported.
    ASSERT_EQ(inv()->inventoryItems[0].get(), meat);
    ASSERT_EQ(inv()->inventoryItems[1].get(), key);
  }
  // Uses activeInHierarchy so that an item also counts as hidden when only the hand above it is
  // switched off, which the Inventory_OnOff test relies on.
  bool shown(InventoryItem* it) { return it->gameObject().activeInHierarchy(); }

  InventoryItem* meat = nullptr;
  InventoryItem* key = nullptr;
};

TEST_F(Slots, StartWithEmptyIconsAndOneHandlerPerButton) {
  ASSERT_EQ(inv()->inventoryItems.size(), inv()->inventoryBtns.size());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(inv()->inventoryItems[static_cast<std::size_t>(i)], nullptr);
    EXPECT_EQ(icon(i), inv()->emptyIcon);
    EXPECT_FALSE(markerOn(i));
  }
  EXPECT_EQ(current(), nullptr);
}

TEST_F(Slots, EachSlotIsATapTargetOfTheHud) {
  auto& input = eng::ui::UiSystem::of(world).input();
  for (int i = 0; i < 4; ++i) {
    auto centre = slot(i)->getComponent<eng::ui::RectTransform>()->screenRect().center();
    bool found = false;
    // Goes through the whole hit list, so something else lying over a slot does not fail the test;
    // the slot's hit must lead to its own Button.
    for (const auto& hit : input.raycastAll(centre))
      if (hit.object.get() == slot(i)) found = hit.handler.get() == slot(i)->getComponent<eng::ui::Button>();
    EXPECT_TRUE(found) << "slot " << i;
  }
}

TEST_F(Slots, TappingOneSlotTwiceTakesTheItemIntoTheHandAndPutsItAway) {
  pickTwo();
  // The first tap goes through the Button to prove that it is wired to slot 0; the second calls
  // the handler directly.
  slot(0)->getComponent<eng::ui::Button>()->click();
  EXPECT_EQ(current(), meat);
  EXPECT_TRUE(shown(meat));
  EXPECT_TRUE(markerOn(0));
  EXPECT_EQ(lastClip(), "button2");
  inv()->InventryClick(0);
  EXPECT_EQ(current(), nullptr);
  EXPECT_FALSE(shown(meat));
  EXPECT_FALSE(markerOn(0));
  EXPECT_EQ(lastClip(), "button1");
  EXPECT_FALSE(messageShown());
}

TEST_F(Slots, TappingSlotBWhileAIsHeldSwapsTheHand) {
  pickTwo();
  inv()->InventryClick(0);
  inv()->InventryClick(1);
  EXPECT_EQ(current(), key);
  EXPECT_FALSE(shown(meat));
  EXPECT_FALSE(markerOn(0));
  EXPECT_TRUE(shown(key));
  EXPECT_TRUE(markerOn(1));
}

TEST_F(Slots, TappingAnEmptySlotWhileHoldingPutsEverythingAway) {
  pickTwo();
  inv()->InventryClick(1);
  inv()->InventryClick(3);
  EXPECT_EQ(current(), nullptr);
  EXPECT_FALSE(shown(key));
  EXPECT_FALSE(markerOn(1));
  EXPECT_FALSE(markerOn(3)) << "an empty slot is never marked";
  EXPECT_EQ(lastClip(), "button1");
  EXPECT_EQ(message(), "No item...");
}

TEST_F(Slots, WithTheHandOffTheCurrentItemCountsAsPutAwayAndStaysCurrent) {
  pickTwo();
  inv()->InventryClick(0);
  inv()->Inventory_OnOff(false);
  EXPECT_FALSE(shown(meat));
  // A tap puts the current item away only if it is visible. With the hand off the meat is hidden,
  // so this tap takes it instead of clearing it, and it shows again once the hand is back on.
  inv()->InventryClick(0);
  EXPECT_EQ(current(), meat) << "hidden by the anchor, so the tap takes it again";
  EXPECT_EQ(lastClip(), "button2");
  inv()->Inventory_OnOff(true);
  EXPECT_TRUE(shown(meat));
}

TEST_F(Slots, RemovingTheCurrentItemHidesItOnlyForAnExplicitFalse) {
  pickTwo();
  inv()->InventryClick(1);
  EXPECT_TRUE(inv()->RemoveCurrentItem(false));
  EXPECT_FALSE(shown(key)) << "a key used on a door is hidden";
  EXPECT_EQ(current(), nullptr);
  EXPECT_EQ(inv()->inventoryItems[1], nullptr);
  EXPECT_FALSE(markerOn(1));
  EXPECT_EQ(icon(1), inv()->emptyIcon);

  inv()->InventryClick(0);
  EXPECT_TRUE(inv()->RemoveCurrentItem());
  EXPECT_TRUE(shown(meat)) << "meat given to the oven or bowl stays visible";
  EXPECT_EQ(current(), nullptr);
  EXPECT_FALSE(inv()->RemoveCurrentItem()) << "nothing current any more";
}

TEST_F(Slots, RemoveItemRefusesBadIndicesAndEmptySlots) {
  pickTwo();
  // With four slots, -1 and 4 lie just outside the range, while 2 is a valid index whose slot is
  // empty.
  for (int index : {-1, 4, 2}) EXPECT_FALSE(inv()->RemoveItem(index)) << index;
  EXPECT_TRUE(inv()->RemoveItem(0));
  EXPECT_FALSE(shown(meat)) << "not current: left as it was";
  EXPECT_EQ(inv()->inventoryItems[1].get(), key);
}

TEST_F(Slots, AFullInventoryRefusesAndSays) {
  for (int i = 0; i < 4; ++i) {
    auto* extra = world.createObject("Extra")->addComponent<InventoryItem>();
    // AddItem is called directly with items of the same default type, and all four are accepted:
    // the refusal of a second item of a held type is not made here.
    EXPECT_TRUE(inv()->AddItem(extra));
  }
  auto* one = world.createObject("OneTooMany")->addComponent<InventoryItem>();
  EXPECT_FALSE(inv()->AddItem(one));
  EXPECT_EQ(message(), "Inventory Full!");
}

TEST_F(Slots, WithoutSlotsNothingHappensAndNothingIsSaid) {
  auto* bare = world.createObject("BareInventory")->addComponent<Tamsel::InventoryManager>();
  // With the game manager set, a message could be shown, so the silence checked below comes from
  // the missing slots and not from a missing manager.
  bare->GM = Tamsel::GameManager::instacne;
  bare->InventryClick(0);
  EXPECT_FALSE(bare->AddItem(item("Meat")));
  EXPECT_FALSE(bare->RemoveItem(0));
  EXPECT_FALSE(messageShown());
}

}  // namespace

namespace {

class SlotKeys : public Slots {
 protected:
  // Time runs both while the key is down and after its release, so that pressing the same key
  // twice in a row counts as two presses.
  void press(const char* name) {
    auto& in = eng::InputState::of(world);
    in.pressKey(name);
    seconds(0.02);
    in.releaseKey(name);
    seconds(0.02);
  }
};

TEST_F(SlotKeys, NumberKeysTapTheirSlotAndTheShouldersStepThroughTheRow) {
  pickTwo();
  press("2");
  EXPECT_EQ(current(), key);
  press("2");
  EXPECT_EQ(current(), nullptr) << "a second press puts it away, as a second tap does";
  press("1");
  press(Tamsel::InventoryManager::kNextSlotKey);
  EXPECT_EQ(current(), key);
  press(Tamsel::InventoryManager::kPreviousSlotKey);
  EXPECT_EQ(current(), meat);
  // Stepping acts like a tap on the slot it reaches: from slot 0 back to slot 3, which is empty,
  // so the hand empties. The next step forward wraps round to slot 0 and the meat.
  press(Tamsel::InventoryManager::kPreviousSlotKey);
  EXPECT_EQ(current(), nullptr) << "from the first slot back round to the last, which is empty";
  press(Tamsel::InventoryManager::kNextSlotKey);
  EXPECT_EQ(current(), meat);

  // Had either key worked, the meat would not be current at the end: "2" would take the key, and a
  // step forward from slot 0 would do the same.
  obj("HUD/General")->setActive(false);
  press("2");
  press(Tamsel::InventoryManager::kNextSlotKey);
  EXPECT_EQ(current(), meat) << "a hidden inventory takes no keys";
}

}  // namespace
