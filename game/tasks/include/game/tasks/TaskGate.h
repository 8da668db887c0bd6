// TaskGate: an interactable that stays in the house before and after its task, but acts only
// while that task is current. Objects whose rule would break the task chain if used at
// another task (the exhaust button advances whatever task is current; the bowl takes the
// meat) carry one. The player's aim passes over a closed gate's object as over furniture:
// no crosshair, no action button, and the action does nothing.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/interaction/Contracts.h"
#include "game/tasks/Task.h"

namespace Tamsel {

class TaskGate : public eng::Component, public IUseGate {
 public:
  eng::Ref<Task> task;  // the task the object may be used at; unset: never

  // The object's task is the task manager's current one.
  bool open() const;
  // Closed while switched off, or while the object's task is not the current one.
  bool letsThrough() const override;

  static void Bind(eng::TypeBuilder<TaskGate>& t) {
    t.field("task", &TaskGate::task, "the task while which the object can be used");
  }
};

}  // namespace Tamsel
