// Studyroom_Bed: the study desk. While the player stands in it, study mode is on (the book
// is shown and the parent cannot see the child), the held item is hidden and the parent's
// alert is cleared; it completes tasks 1 and 7. Leaving ends study mode and shows the hand.
#pragma once
#include "engine/core/TypeRegistry.h"
#include "game/triggers/TriggerSystem.h"

namespace Tamsel {

class Studyroom_Bed : public TriggerSystem {
 public:
  eng::Routine StartRoutine() override;
  void Enter_Trigger() override;
  void Exit_Trigger() override;
};

}  // namespace Tamsel
