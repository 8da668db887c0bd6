// HubLinks: how the hub reaches the rules built on top of it without depending on them (the
// ad package's AdLinks does the same for its controller). Kept by each world
// (WorldState<HubLinks>::of(world)); a rule fills its link when its manager wakes:
//   - highlightObjective: outlines (true) or clears (false) the current task's objects for
//     the hint; the task manager fills it. Empty: no highlighting.
#pragma once
#include <functional>

namespace Tamsel {

struct HubLinks {
  std::function<void(bool on)> highlightObjective;
};

}  // namespace Tamsel
