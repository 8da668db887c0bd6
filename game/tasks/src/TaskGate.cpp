/*
 * Opens only while the gate's own task is the manager's current one; a disabled gate lets
 * everything through.
 */
#include "game/tasks/TaskGate.h"

#include "game/tasks/TaskManager.h"

namespace Tamsel {

bool TaskGate::open() const {
  const Task* mine = task.get();
  TaskManager* tm = TaskManager::instance.get();
  const Task* current = tm ? tm->currentTask.get() : nullptr;
  return mine && current == mine;
}

bool TaskGate::letsThrough() const { return !isActiveAndEnabled() || open(); }

}  // namespace Tamsel
