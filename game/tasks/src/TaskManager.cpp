/*
 * Steps through the task list with a stored number as cursor: finishing a task stores its number
 * plus one, and Init_Task uses that as an index into the list. Task numbers therefore have to
 * match list positions. Awake resets the number before Start reads it.
 */
#include "game/tasks/TaskManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/core/CustomDebug.h"
#include "game/core/Data.h"
#include "game/core/WorldState.h"
#include "game/hub/GameManager.h"
#include "game/hub/HubLinks.h"
#include "game/hub/UI_Manager.h"

namespace Tamsel {

void TaskManager::Awake() {
  isTesting = false;
  Data::SetData_Int(Data::TaskNumber, 0);
  RegisterSceneSingleton(instance, this);
  // The lambda captures nothing and looks the manager up on each call, so it does nothing once
  // none is live.
  WorldState<HubLinks>::of(world()).highlightObjective = [](bool on) {
    if (TaskManager* tm = instance.get()) tm->Highlight_Item(on);
  };
}

void TaskManager::Init_Task() {
  const int index = Data::GetData_Int(Data::TaskNumber);
  if (index >= 0 && index < static_cast<int>(tasks.size())) {
    // Copy: a task's Init may change the list through its listeners.
    auto list = tasks;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
      Task* t = list[static_cast<std::size_t>(i)].get();
      if (!t) continue;
      t->gameObject().setActive(i == index);
      if (i == index) {
        // Set before Init, so that listeners it fires already see the new task as current.
        currentTask = eng::Ref<Task>(t);
        t->Init();
      }
    }
    return;
  }
  GameManager* gm = GameManager::instacne.get();
  if (!gm) return;
  gm->Escaped();
  if (auto* ui = gm->UI.get()) {
    if (auto* c = ui->generalCnvs.get()) c->setActive(false);
    if (auto* p = ui->completePanel.get()) {
      p->setActive(true);
      ui->shown.invoke("panel", "complete");
    }
  }
}

void TaskManager::Update_Task() {
  Task* current = currentTask.get();
  if (!current) return;
  if (!current->outlines.empty()) {
    for (auto& o : current->outlines)
      if (auto* outline = o.get()) outline->setEnabled(false);
    current->doneEvent.invoke();
  }
  // After task 3 the stored number is 4, so Init_Task activates tasks[4], or ends play when the
  // list holds four.
  Data::SetData_Int(Data::TaskNumber, current->taskNumber + 1);
  CustomDebug::Log("Task Updated. Now, current task is : <color=yellow>" +
                   std::to_string(Data::GetData_Int(Data::TaskNumber)) + "</color>");
  Init_Task();
}

void TaskManager::Highlight_Item(bool status) {
  Task* current = currentTask.get();
  if (!current) return;
  for (auto& o : current->outlines)
    if (auto* outline = o.get()) outline->setEnabled(status);
}

}  // namespace Tamsel
