// InventoryManager: the row of slot buttons on the HUD and the hand anchor in front of the
// camera. One per gameplay scene, reached as GameManager::inventoryManager. The item shown in
// the hand is the current item; fixtures that consume items read it and remove it.
//
// Each slot button's child 0 is its selection marker, child 1 carries its icon Image.
// The gamepad's shoulder buttons step to the previous or next slot and tap it; the number
// keys reach the slots through each button's ButtonShortcut.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/inventory/InventoryItem.h"

namespace Tamsel {

class GameManager;

class InventoryManager : public eng::Component {
 public:
  std::vector<eng::Ref<eng::ui::Button>> inventoryBtns;  // one per slot
  std::string emptyIcon;                                 // sprite of an empty slot
  eng::Ref<eng::GameObject> inventoryPlace;              // the hand anchor; picked items become its children
  // Slot contents, index = slot; an empty slot holds none. Sized to inventoryBtns at creation.
  std::vector<eng::Ref<InventoryItem>> inventoryItems;
  eng::Ref<InventoryItem> currentInventoryItems;  // the item in the hand, or none
  eng::Ref<GameManager> GM;                       // reaches the HUD for messages

  static constexpr const char* kPreviousSlotKey = "Pad Left Shoulder";
  static constexpr const char* kNextSlotKey = "Pad Right Shoulder";

  void Awake() override;
  void Update() override;

  // Builds the slots: one click handler per button and the empty icon on each.
  void Init_Inventory();
  // A slot was tapped: takes its item into the hand, puts it away, or says there is none.
  // "Active" here is active in the hierarchy, so with the hand switched off a held item
  // counts as put away.
  void InventryClick(int _index);
  // Shows or hides the hand anchor and with it the held item.
  void Inventory_OnOff(bool _status);
  // Puts the item into the lowest free slot; false (and "Inventory Full!") when none is free.
  bool AddItem(InventoryItem* _item);
  // Empties a slot. When it held the current item, that item is left shown unless `_status`
  // is explicitly false, and the current item is cleared. False for a bad index or empty slot.
  bool RemoveItem(int _index, std::optional<bool> _status = std::nullopt);
  // RemoveItem on the slot of the current item; false with no current item.
  bool RemoveCurrentItem(std::optional<bool> _status = std::nullopt);

  static void Bind(eng::TypeBuilder<InventoryManager>& t);

 private:
  eng::GameObject* marker(int slot) const;
  void setIcon(int slot, const std::string& sprite) const;
  void say(const std::string& message) const;
  int steppedSlot_ = -1;
  // The slot to step from: the one marked as in the hand, else the last one stepped to; -1.
  int selectedSlot() const;
  bool hasSlots() const { return !inventoryBtns.empty() && inventoryItems.size() == inventoryBtns.size(); }
};

}  // namespace Tamsel
