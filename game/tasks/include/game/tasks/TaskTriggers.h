// Scene pieces that finish one task: TaskInteractable when the player uses it, TaskZone when
// the player walks in. Each reacts only while its task is current, so a level's data can
// finish any task with them.
#pragma once
#include "engine/core/TypeRegistry.h"
#include "engine/render/Outline.h"
#include "game/interaction/GenericInteraction.h"
#include "game/triggers/TriggerSystem.h"

namespace Tamsel {

class TaskInteractable : public GenericInteraction {
 public:
  int taskNumber = 0;
  eng::Ref<eng::Outline> outline;  // shown while aimed at and usable

  bool isCurrent() const;
  void Interact(bool _status) override;
  void PerformTask() override;

  static void Bind(eng::TypeBuilder<TaskInteractable>& t) {
    t.field("taskNumber", &TaskInteractable::taskNumber, "the task it finishes")
        .field("outline", &TaskInteractable::outline, "highlight while aimed at");
  }
};

class TaskZone : public TriggerSystem {
 public:
  int taskNumber = 0;
  void Enter_Trigger() override;
  void Exit_Trigger() override { isTrigger = false; }

  static void Bind(eng::TypeBuilder<TaskZone>& t) { t.field("taskNumber", &TaskZone::taskNumber, "the task it finishes"); }
};

}  // namespace Tamsel
