// Task: one entry of the level's ordered task list, on its own scene object. Its object is
// active only while it is the current task; `task` is the objective shown for it.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Outline.h"

namespace Tamsel {

class Task : public eng::Component {
 public:
  int taskNumber = 0;  // must equal the task's index in TaskManager::tasks
  std::string task;    // objective text; empty shows none
  std::vector<eng::Ref<eng::Outline>> outlines;
  eng::Event<> startEvent;
  eng::Event<> doneEvent;

  // Fires startEvent, then shows the objective (when there is one and a game manager).
  void Init();

  static void Bind(eng::TypeBuilder<Task>& t) {
    t.field("taskNumber", &Task::taskNumber, "index in the task list")
        .field("task", &Task::task, "objective text")
        .field("outlines", &Task::outlines, "highlights of the task's objects")
        .field("startEvent", &Task::startEvent, "fired when the task becomes current")
        .field("doneEvent", &Task::doneEvent, "fired when the task is finished")
        .method("Init", &Task::Init);
  }
};

}  // namespace Tamsel
