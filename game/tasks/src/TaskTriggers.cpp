/*
 * Finishes a task when the player uses an object or enters a zone, provided its number matches the
 * current task's.
 */
#include "game/tasks/TaskTriggers.h"

#include "game/tasks/TaskManager.h"

namespace Tamsel {

namespace {
bool taskIs(int number) {
  TaskManager* tm = TaskManager::instance.get();
  Task* t = tm ? tm->currentTask.get() : nullptr;
  return t && t->taskNumber == number;
}
}  // namespace

bool TaskInteractable::isCurrent() const { return taskIs(taskNumber); }

void TaskInteractable::Interact(bool _status) {
  bool on = _status && isCurrent();
  GenericInteraction::Interact(on);
  if (auto* o = outline.get()) o->setEnabled(on);
}

void TaskInteractable::PerformTask() {
  GenericInteraction::PerformTask();
  // Tested after the base call, so a task that call already finished is not advanced twice.
  if (isCurrent()) TaskManager::instance->Update_Task();
}

void TaskZone::Enter_Trigger() {
  if (isTrigger || !GM || !taskIs(taskNumber)) return;
  isTrigger = true;
  TaskManager::instance->Update_Task();
}

}  // namespace Tamsel
