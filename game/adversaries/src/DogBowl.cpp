/*
 * Feeds the guard dog once. PerformTask checks the item in the hand, marks the bowl used, takes
 * the meat out of the inventory and animates it into place; when the turn is complete, fed tells
 * the dog and its key and moves the task on.
 */
#include "game/adversaries/DogBowl.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/adversaries/Dog.h"
#include "game/audio/AudioManager.h"
#include "game/core/Tweens.h"
#include "game/hub/GameManager.h"
#include "game/hub/UI_Manager.h"
#include "game/inventory/InventoryManager.h"
#include "game/tasks/TaskManager.h"
#include "game/core/Translate.h"

namespace Tamsel {

void DogBowl::Bind(eng::TypeBuilder<DogBowl>& t) {
  t.field("dog", &DogBowl::dog, "the guard dog fed here")
      .field("m_Outline", &DogBowl::m_Outline, "optional highlight while aimed at and unused")
      .readOnly("used", &DogBowl::used, "the meat has gone in")
      .method("PerformTask", &DogBowl::PerformTask, "put the meat in the hand into the bowl");
}

void DogBowl::Interact(bool _status) {
  if (used) {
    GenericInteraction::Interact(false);
    return;
  }
  GenericInteraction::Interact(_status);
  if (auto* o = m_Outline.get()) o->setEnabled(_status);
}

void DogBowl::PerformTask() {
  GenericInteraction::PerformTask();
  GameManager* gm = GM.get();
  InventoryManager* inv = gm ? gm->inventoryManager.get() : nullptr;
  // Past this check the game manager is known to exist too, since the inventory was reached
  // through it.
  if (!inv || used) return;
  ::InventoryItem* meat = inv->currentInventoryItems.get();
  if (!meat || meat->itemType != ::InventoryItem::ItemType::Meat) {
    if (auto* ui = gm->UI.get()) ui->InstantDialogue_Func(tr("Select meat from Inventory first..."));
    return;
  }
  // Set before the animation, so a second use while the meat is settling does nothing.
  used = true;
  if (auto* c = getComponent<eng::Collider>()) c->setEnabled(false);
  if (auto* am = AudioManager::instance.get()) am->Play_SfxAt(am->swipe, transform().position());
  inv->RemoveCurrentItem();  // the meat stays shown: it goes into the bowl
  // Must come before the tweens: their zero targets are local, so they mean the bowl's own origin
  // and rotation only once the meat is its child.
  meat->gameObject().transform().setParent(&transform());
  auto& tw = Tweens(world());
  tw.moveLocal(meat->gameObject(), {0, 0, 0}, kSettleSeconds);
  eng::Ref<DogBowl> self(this);
  // Move and turn last equally long, so one completion callback is enough and fed runs once.
  tw.rotateLocal(meat->gameObject(), {0, 0, 0}, kSettleSeconds).onComplete([self] {
    if (DogBowl* bowl = self.get()) bowl->fed();
  });
}

// The dog and the current task are handled separately: a bowl without a dog can still finish task
// 5, and with another task current the dog is fed but no task advances.
void DogBowl::fed() {
  if (Dog* d = dog.get()) {
    d->isEating = true;
    if (auto* key = d->item.get()) key->dogEating = true;
  }
  TaskManager* tm = TaskManager::instance.get();
  if (!tm) return;
  if (Task* t = tm->currentTask.get(); t && t->taskNumber == kFeedTask) tm->Update_Task();
}

}  // namespace Tamsel
