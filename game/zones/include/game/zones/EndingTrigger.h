// EndingTrigger: the exit. Reacts to its first entry only: completes task 17, the last task,
// when it is current.
#pragma once
#include "engine/core/TypeRegistry.h"
#include "game/triggers/TriggerSystem.h"

namespace Tamsel {

class EndingTrigger : public TriggerSystem {
 public:
  eng::Routine StartRoutine() override;
  void Enter_Trigger() override;
  bool used() const { return isTrigger; }

};

}  // namespace Tamsel
