/*
 * Keeps the slots, their icons and markers, and the item in the hand in step. Awake sizes the
 * contents to the buttons, AddItem fills the lowest free slot, and a tap, from a button or through
 * Update's shoulder keys, ends in InventryClick, which picks the current item. Whether an item is
 * out is read from its object's active state, not from a flag of its own. Slot operations first
 * check hasSlots, so one index fits both vectors.
 */
#include "game/inventory/InventoryManager.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/ButtonShortcut.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/core/Data.h"
#include "game/core/Noise.h"
#include "game/hub/GameManager.h"
#include "game/hub/UI_Manager.h"
#include "game/core/Translate.h"

namespace Tamsel {

namespace {
void click(ClickType type) {
  if (auto* am = AudioManager::instance.get()) am->Play_AudioButton(type);
}
}  // namespace

void InventoryManager::Bind(eng::TypeBuilder<InventoryManager>& t) {
  t.field("inventoryBtns", &InventoryManager::inventoryBtns, "slot buttons: child 0 the marker, child 1 the icon")
      .field("emptyIcon", &InventoryManager::emptyIcon, "sprite of an empty slot")
      .field("inventoryPlace", &InventoryManager::inventoryPlace, "the hand anchor in front of the camera")
      .field("inventoryItems", &InventoryManager::inventoryItems, "slot contents; rebuilt at creation")
      .field("currentInventoryItems", &InventoryManager::currentInventoryItems, "the item in the hand")
      .field("GM", &InventoryManager::GM, "the hub; found by the start routine when unset")
      .method("InventryClick", &InventoryManager::InventryClick, "a slot was tapped")
      .method("Inventory_OnOff", &InventoryManager::Inventory_OnOff, "shows or hides the hand");
}

void InventoryManager::Awake() {
  Init_Inventory();
  currentInventoryItems = nullptr;
}

void InventoryManager::Init_Inventory() {
  if (inventoryBtns.empty()) return;
  // Drops any contents loaded with the scene. With no buttons the method has already returned, and
  // hasSlots stays false.
  inventoryItems.assign(inventoryBtns.size(), nullptr);
  eng::Ref<InventoryManager> self(this);
  for (int i = 0; i < static_cast<int>(inventoryBtns.size()); ++i) {
    // Each handler keeps its index by value, so the order of inventoryBtns must not change after
    // this.
    Data::ButtonFunc(inventoryBtns[static_cast<std::size_t>(i)].get(), [self, i] {
      if (auto* inv = self.get()) inv->InventryClick(i);
    });
    setIcon(i, emptyIcon);
  }
}

void InventoryManager::Update() {
  auto* in = world().service<eng::InputState>();
  if (!in || !hasSlots()) return;
  // If both shoulder buttons go down in the same frame, next wins.
  const int step = in->keyDown(kNextSlotKey) ? 1 : in->keyDown(kPreviousSlotKey) ? -1 : 0;
  if (step == 0) return;
  const int n = static_cast<int>(inventoryBtns.size());
  const int from = selectedSlot();
  // With nothing selected, next starts at the first slot and previous at the last. Adding n keeps
  // the remainder from going negative: with 5 slots, previous from 0 gives (0 - 1 + 5) % 5 = 4,
  // and next from 4 gives 0.
  const int to = from < 0 ? (step > 0 ? 0 : n - 1) : (from + step + n) % n;
  // The same tap as a finger's, so a hidden or covered inventory does not change.
  if (auto* b = inventoryBtns[static_cast<std::size_t>(to)].get(); b && eng::ui::tapIfShown(*b)) steppedSlot_ = to;
}

int InventoryManager::selectedSlot() const {
  for (int i = 0; i < static_cast<int>(inventoryBtns.size()); ++i)
    if (auto* m = marker(i); m && m->activeSelf()) return i;
  // An empty slot gets no marker when tapped, so the last stepped slot is needed to move past it.
  // With slot 1 empty, next goes 0, 1, 2; without this value it would start over at 0.
  return steppedSlot_;
}

// The slot must be within inventoryBtns; callers check that. A button without children gives
// nullptr, and callers then skip the marker.
eng::GameObject* InventoryManager::marker(int slot) const {
  auto* b = inventoryBtns[static_cast<std::size_t>(slot)].get();
  if (!b || b->transform().childCount() < 1) return nullptr;
  return &b->transform().child(0)->gameObject();
}

void InventoryManager::setIcon(int slot, const std::string& sprite) const {
  auto* b = inventoryBtns[static_cast<std::size_t>(slot)].get();
  // The icon is child 1, so a button needs two children to show one.
  if (!b || b->transform().childCount() < 2) return;
  if (auto* img = b->transform().child(1)->gameObject().getComponent<eng::ui::Image>()) img->sprite = sprite;
}

void InventoryManager::say(const std::string& message) const {
  GameManager* gm = GM.get();
  UI_Manager* ui = gm ? gm->UI.get() : nullptr;
  if (ui) ui->InstantDialogue_Func(message);
}

// Taps toggle. With item 0 in the hand, tapping slot 2 puts 0 away and brings 2 out; tapping 2
// again empties the hand. Tapping an empty slot also puts away whatever was held. The current item
// is chosen before the loop, because the loop changes the active states that the choice reads.
void InventoryManager::InventryClick(int _index) {
  if (!hasSlots() || _index < 0 || _index >= static_cast<int>(inventoryItems.size())) return;
  InventoryItem* tapped = inventoryItems[static_cast<std::size_t>(_index)].get();
  if (!tapped) {
    click(ClickType::SimpleButton);
    say(tr("No item..."));
    currentInventoryItems = nullptr;
  } else if (!tapped->gameObject().activeInHierarchy()) {
    click(ClickType::DoneButton);
    currentInventoryItems = tapped;
  } else {
    click(ClickType::SimpleButton);
    currentInventoryItems = nullptr;
  }
  // The tapped slot's marker and item toggle, each from its own previous state; every other
  // slot is switched off.
  for (int j = 0; j < static_cast<int>(inventoryItems.size()); ++j) {
    // False for an empty tapped slot too, so its marker is switched off with the rest.
    bool tappedSlot = j == _index && tapped;
    if (auto* m = marker(j)) m->setActive(tappedSlot && !m->activeInHierarchy());
    if (auto* item = inventoryItems[static_cast<std::size_t>(j)].get()) {
      auto& g = item->gameObject();
      g.setActive(tappedSlot && !g.activeInHierarchy());
    }
  }
}

void InventoryManager::Inventory_OnOff(bool _status) {
  // Slots, markers and the current item keep their values, so switching the anchor back on shows
  // the same held item.
  if (auto* place = inventoryPlace.get()) place->setActive(_status);
}

// Storing an item neither shows it nor makes it current; that takes a tap on its slot.
bool InventoryManager::AddItem(InventoryItem* _item) {
  if (!hasSlots() || !_item) return false;
  for (std::size_t i = 0; i < inventoryItems.size(); ++i) {
    if (inventoryItems[i]) continue;
    inventoryItems[i] = _item;
    setIcon(static_cast<int>(i), _item->sprite);
    return true;
  }
  say(tr("Inventory Full!"));
  return false;
}

// Empties the slot, its icon and its marker. The item's object is not destroyed, it stays under
// its parent, and its picked flag is untouched, so the caller decides what becomes of it.
bool InventoryManager::RemoveItem(int _index, std::optional<bool> _status) {
  if (!hasSlots() || _index < 0 || _index >= static_cast<int>(inventoryItems.size())) return false;
  auto& slot = inventoryItems[static_cast<std::size_t>(_index)];
  InventoryItem* item = slot.get();
  if (!item) return false;
  if (item == currentInventoryItems.get()) {
    // An omitted status counts as true and leaves the item visible, for a fixture that takes it
    // over; an explicit false hides it.
    item->gameObject().setActive(_status.value_or(true));
    currentInventoryItems = nullptr;
  }
  slot = nullptr;
  if (auto* m = marker(_index)) m->setActive(false);
  setIcon(_index, emptyIcon);
  return true;
}

bool InventoryManager::RemoveCurrentItem(std::optional<bool> _status) {
  InventoryItem* current = currentInventoryItems.get();
  if (!current) return false;
  // Comes before the slot search, so the noise depends on there being a current item and on the
  // child's hurry, not on the result of the removal.
  if (noise::childInAHurry()) noise::makeAtChild(Noise::ItemDropped);
  for (std::size_t i = 0; i < inventoryItems.size(); ++i)
    if (inventoryItems[i].get() == current) return RemoveItem(static_cast<int>(i), _status.value_or(true));
  // Reached when the current item is in no slot; it then stays current.
  return false;
}

}  // namespace Tamsel
