/*
 * Decides whether an object may be used now, by comparing its gate's task with the task manager's
 * current one.
 */
#include "game/tasks/TaskGate.h"

#include "game/tasks/TaskManager.h"

namespace Tamsel {

bool TaskGate::open() const {
  const Task* mine = task.get();
  TaskManager* tm = TaskManager::instance.get();
  const Task* current = tm ? tm->currentTask.get() : nullptr;
  // Testing mine first keeps a gate without a task closed when there is no current task either, as
  // two nulls would compare equal.
  return mine && current == mine;
}

bool TaskGate::allows(const eng::GameObject& object) {
  const auto* gate = object.getComponent<TaskGate>();
  // Objects without a gate, or with a disabled or inactive one, are let through.
  return !gate || !gate->isActiveAndEnabled() || gate->open();
}

}  // namespace Tamsel
