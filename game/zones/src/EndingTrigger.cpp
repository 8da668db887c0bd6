/*
 * Completes the exit task through a latch that nothing here clears, so later physics steps inside
 * and later visits return at once.
 */
#include "game/zones/EndingTrigger.h"

#include "game/feedback/Feedback.h"

namespace Tamsel {

namespace {
constexpr int kExitTask = 17;
}

eng::Routine EndingTrigger::StartRoutine() {
  co_await TriggerSystem::StartRoutine();
  TriggerSystem::Exit_Trigger();
}

void EndingTrigger::Enter_Trigger() {
  if (!GM || isTrigger) return;
  isTrigger = true;
  feedback::advanceIf(kExitTask);
}

}  // namespace Tamsel
