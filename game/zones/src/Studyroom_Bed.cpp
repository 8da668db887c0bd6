/*
 * Switches study mode and the held item in opposite directions on entering and leaving, and tries
 * both study tasks while the player is inside. There is no latch, so Enter_Trigger repeats all of
 * this on every physics step.
 */
#include "game/zones/Studyroom_Bed.h"

#include "game/feedback/Feedback.h"
#include "game/interaction/PlayerManager.h"

namespace Tamsel {

namespace {
constexpr int kFirstStudyTask = 1;
constexpr int kSecondStudyTask = 7;
}  // namespace

eng::Routine Studyroom_Bed::StartRoutine() {
  co_await TriggerSystem::StartRoutine();
  // Starts from the not-studying state; Exit_Trigger needs GM, hence after the wait.
  Exit_Trigger();
}

void Studyroom_Bed::Enter_Trigger() {
  GameManager* gm = GM.get();
  if (!gm) return;
  if (PlayerManager* p = gm->player.get()) p->StudyFunc(true);
  if (InventoryManager* inv = gm->inventoryManager.get()) inv->Inventory_OnOff(false);
  // Without a task manager, study mode still applies but the alert stays as it was.
  if (!TaskManager::instance) return;
  gm->isAlert = false;
  feedback::advanceIf(kFirstStudyTask);
  feedback::advanceIf(kSecondStudyTask);
}

void Studyroom_Bed::Exit_Trigger() {
  GameManager* gm = GM.get();
  if (!gm) return;
  if (PlayerManager* p = gm->player.get()) p->StudyFunc(false);
  if (InventoryManager* inv = gm->inventoryManager.get()) inv->Inventory_OnOff(true);
}

}  // namespace Tamsel
