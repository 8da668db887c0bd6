/*
 * Builds a JSON snapshot of the current task, the objective and level completion from the live
 * managers, leaving out the keys of a manager that is absent.
 */
#include "game/Summary.h"

#include "engine/ui/RichText.h"
#include "game/hub/GameManager.h"
#include "game/hub/UI_Manager.h"
#include "game/tasks/TaskManager.h"

namespace Tamsel {

nlohmann::json gameSummary() {
  nlohmann::json j = nlohmann::json::object();
  if (auto* tm = TaskManager::instance.get()) {
    auto* t = tm->currentTask.get();
    // Null here means a task manager exists but has no current task.
    j["task"] = t ? nlohmann::json(t->taskNumber) : nlohmann::json(nullptr);
    j["taskCount"] = tm->tasks.size();
  }
  if (auto* gm = GameManager::instacne.get())
    if (auto* ui = gm->UI.get()) {
      auto* txt = ui->objectiveText.get();
      j["objective"] = txt ? eng::ui::stripRichText(txt->text) : "";
      auto* done = ui->completePanel.get();
      j["complete"] = done && done->activeInHierarchy();
    }
  return j;
}

}  // namespace Tamsel
