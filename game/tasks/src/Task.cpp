/*
 * Starts a task by firing its start listeners, then shows its text as the single objective unless
 * empty.
 */
#include "game/tasks/Task.h"

#include "game/hub/GameManager.h"
#include "game/hub/UI_Manager.h"

namespace Tamsel {

void Task::Init() {
  startEvent.invoke();
  if (task.empty()) return;
  GameManager* gm = GameManager::instacne.get();
  if (!gm) return;
  if (auto* ui = gm->UI.get()) ui->Set_SingleObjective(task);
}

}  // namespace Tamsel
