/*
 * Lets the child take an item and moves the story on when that item was the current task.
 * PerformTask drops the highlight, refuses a second item of a type already held, otherwise runs
 * pickUp, and ends in advanceTasks on both paths. The hub reference GM comes from the base class's
 * start routine, and until it is set an item can't be picked up. A picked item lies hidden under
 * the hand anchor until its slot is tapped.
 */
#include "game/inventory/InventoryItem.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/audio/AudioManager.h"
#include "game/core/Tweens.h"
#include "game/hub/GameManager.h"
#include "game/hub/UI_Manager.h"
#include "game/inventory/InventoryManager.h"
#include "game/tasks/TaskManager.h"
#include "game/core/Translate.h"

using Tamsel::InventoryManager;

namespace {

constexpr float kToHand = 0.75f;  // seconds for the move into the hand

int currentTaskNumber() {
  Tamsel::TaskManager* tm = Tamsel::TaskManager::instance.get();
  Tamsel::Task* t = tm ? tm->currentTask.get() : nullptr;
  // -1 stands for no manager or no task and matches no row in advanceTasks.
  return t ? t->taskNumber : -1;
}

}  // namespace

void InventoryItem::Bind(eng::TypeBuilder<InventoryItem>& t) {
  t.field("itemType", &InventoryItem::itemType, "0 meat, 1 store key, 2 bulb, 3 bedroom key, 4 main-door key, 5 mop")
      .field("m_Outline", &InventoryItem::m_Outline, "highlight while it can be picked and is aimed at")
      .field("placeIn_Invtry", &InventoryItem::placeIn_Invtry, "local position in the hand, metres")
      .field("rotIn_Invtry", &InventoryItem::rotIn_Invtry, "local Euler angles in the hand, degrees")
      .field("sprite", &InventoryItem::sprite, "slot icon sprite")
      .field("picked", &InventoryItem::picked, "in the inventory; the oven clears it when the meat is cooked")
      .field("baked", &InventoryItem::baked, "cooked; set by the oven")
      .field("dogEating", &InventoryItem::dogEating, "the dog is eating it; the store key can be taken only after that")
      .method("PerformTask", &InventoryItem::PerformTask)
      .method("ResetPos_inPlayer", &InventoryItem::ResetPos_inPlayer);
}

InventoryManager* InventoryItem::inventory() const {
  Tamsel::GameManager* gm = GM.get();
  return gm ? gm->inventoryManager.get() : nullptr;
}

void InventoryItem::Interact(bool _status) {
  if (itemType == ItemType::Mop) return;
  // Aiming at a picked item, or at the store key before dogEating is set, is passed on as not
  // aimed at, so the crosshair and outline stay off.
  bool actionable = _status && !picked;
  if (itemType == ItemType::StoreKey) actionable = actionable && dogEating;
  GenericInteraction::Interact(actionable);
  if (auto* o = m_Outline.get()) o->setEnabled(actionable);
}

void InventoryItem::PerformTask() {
  // The base calls the virtual Interact(false), which comes back to this class and switches the
  // outline off as well.
  GenericInteraction::PerformTask();
  // Without the hub's inventory (before the start routine found the hub) nothing can be
  // picked up, so nothing is finished either.
  InventoryManager* inv = inventory();
  if (!inv) return;
  bool haveType = false;
  for (auto& slot : inv->inventoryItems)
    if (auto* held = slot.get(); held && held->itemType == itemType) haveType = true;
  if (haveType) {
    // GM is used without a check because a non-null inv was reached through it.
    if (auto* ui = GM->UI.get()) ui->InstantDialogue_Func(Tamsel::tr("Already have this item..."));
  } else {
    pickUp(*inv);
  }
  advanceTasks();
}

void InventoryItem::pickUp(InventoryManager& inv) {
  if (auto* am = Tamsel::AudioManager::instance.get()) am->Play_Sfx(am->swipe);
  picked = true;
  if (auto* hand = inv.inventoryPlace.get()) {
    // The parent is set first, since the target position and angles are local to the hand.
    gameObject().transform().setParent(&hand->transform());
    auto& tw = Tamsel::Tweens(world());
    tw.moveLocal(gameObject(), placeIn_Invtry, kToHand);
    tw.rotateLocal(gameObject(), rotIn_Invtry, kToHand);
  }
  // Without its collider the item can't be hit by the aiming ray while it is shown in the hand.
  if (auto* c = getComponent<eng::Collider>()) c->setEnabled(false);
  if (itemType == ItemType::Mop) ResetPos_inPlayer();
  inv.AddItem(this);
  // InventryClick reads an inactive item as put away, so the first tap on its slot brings it out.
  gameObject().setActive(false);
}

// Finishes the current task if this item is what it asks for. Meat has two rows split by baked:
// raw meat finishes task 2, cooked meat task 3. The rows exclude each other, so one pickup
// advances at most one task. The mop and the main-door key have no row and advance nothing.
void InventoryItem::advanceTasks() const {
  // Each advance may make the next row's task current, so the number is read again per row.
  struct Row {
    int task;
    bool applies;
  };
  const Row rows[] = {
      {2, itemType == ItemType::Meat && !baked},
      {3, itemType == ItemType::Meat && baked},
      {6, itemType == ItemType::StoreKey && dogEating},
      {10, itemType == ItemType::bulb},
      {13, itemType == ItemType::BedroomKey},
  };
  for (const Row& r : rows) {
    Tamsel::TaskManager* tm = Tamsel::TaskManager::instance.get();
    if (!tm) return;
    if (r.applies && currentTaskNumber() == r.task) tm->Update_Task();
  }
}

// Does nothing until the hub, its inventory and the hand anchor can all be reached.
void InventoryItem::ResetPos_inPlayer() {
  InventoryManager* inv = inventory();
  eng::GameObject* hand = inv ? inv->inventoryPlace.get() : nullptr;
  if (!hand) return;
  auto& tr = gameObject().transform();
  tr.setParent(&hand->transform());
  tr.setLocalPosition(placeIn_Invtry);
  tr.setLocalEulerAngles(rotIn_Invtry);
}
