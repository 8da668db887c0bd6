// TaskManager: walks the task list. Update_Task is the only way to finish the current task;
// callers test currentTask's number first. The stored "TaskNumber_" is reset to 0 whenever
// the gameplay scene's task manager is created, so each play-through starts at task 0.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/Singletons.h"
#include "game/tasks/Task.h"

namespace Tamsel {

class TaskManager : public eng::Component {
 public:
  static inline eng::Ref<TaskManager> instance;

  std::vector<eng::Ref<Task>> tasks;
  eng::Ref<Task> currentTask;
  std::function<void()> taskAction;  // nothing calls it
  bool isTesting = false;            // nothing reads it

  void Awake() override;
  void Start() override { Init_Task(); }

  // Activates the stored task's object (only it), makes it current and runs its Init; past
  // the end, hides the in-play HUD and shows the complete panel.
  void Init_Task();
  // Closes the current task and starts the next one.
  void Update_Task();
  // Switches the current task's outlines on or off.
  void Highlight_Item(bool status);

  static void Bind(eng::TypeBuilder<TaskManager>& t) {
    t.field("tasks", &TaskManager::tasks, "the task list in play order")
        .method("Init_Task", &TaskManager::Init_Task)
        .method("Update_Task", &TaskManager::Update_Task)
        .method("Highlight_Item", &TaskManager::Highlight_Item);
  }
};

}  // namespace Tamsel
