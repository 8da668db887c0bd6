/*
 * Gates the handle by task number and turns its use into a keypad session. Interact decides
 * whether it responds; PerformTask passes the code and a door-opening action to the keypad, which
 * runs that action on the right code.
 */
#include "game/lock/HandleMain_ElectricLock.h"

#include "game/feedback/Feedback.h"
#include "game/lock/ElectricLock.h"

namespace fb = Tamsel::feedback;

void HandleMain_ElectricLock::Bind(eng::TypeBuilder<HandleMain_ElectricLock>& t) {
  t.field("door", &HandleMain_ElectricLock::door, "the main door it unlocks")
      .field("m_Outline", &HandleMain_ElectricLock::m_Outline, "optional highlight while usable")
      .field("newPass", &HandleMain_ElectricLock::newPass, "the code given to the keypad; the photo frame replaces it")
      .method("PerformTask", &HandleMain_ElectricLock::PerformTask, "opens the keypad");
}

eng::Routine HandleMain_ElectricLock::StartRoutine() {
  co_await GenericInteraction::StartRoutine();
  if (auto* o = m_Outline.get()) o->setEnabled(false);
}

void HandleMain_ElectricLock::Interact(bool _status) {
  // The base class and the outline get the same gated value: at task 15 both receive false even
  // when _status is true.
  const bool flag = _status && fb::currentTaskNumber() >= kFirstTask;
  GenericInteraction::Interact(flag);
  if (auto* o = m_Outline.get()) o->setEnabled(flag);
}

void HandleMain_ElectricLock::PerformTask() {
  GenericInteraction::PerformTask();
  Tamsel::GameManager* gm = GM.get();
  Tamsel::ElectricLock* lock = gm ? gm->electricLock.get() : nullptr;
  if (!lock) return;
  lock->keypadAt = &gameObject();
  // The action holds the door itself, so it does not depend on this handle.
  eng::Ref<Door> doorRef = door;
  lock->AssignLock_Task(newPass, [doorRef] {
    if (Door* d = doorRef.get()) {
      d->isDoorLocked = false;
      d->HandleDoor(Door::DoorStatus::DoorOpen);
    }
  });
}
