#include "game/tools/ToolBoot.h"

#include <string>
#include <utility>

#include "engine/driver/ScriptDriver.h"
#include "game/Summary.h"
#include "game/ads/AdsQueries.h"
#include "game/core/Data.h"
#include "game/tasks/TaskManager.h"
#include "sdk/android/AndroidBridge.h"

namespace Tamsel::tools {

void registerDriverQueries() {
  // The driver's "task" query: the current task's number, the objective and whether the
  // level is complete. With "set": N it first makes task N current (stored and started, as
  // a play-through that reached it), so a script can try a rule that belongs to a late task.
  eng::ScriptDriver::addQuery("task", [](const eng::Json& args) -> eng::Result<eng::Json> {
    if (args.contains("set")) {
      TaskManager* tm = TaskManager::instance.get();
      if (!tm) return eng::Result<eng::Json>::fail("\"set\": the scene has no task manager");
      const eng::Json& n = args["set"];
      const int count = static_cast<int>(tm->tasks.size());
      if (!n.is_number_integer() || n.get<int>() < 0 || n.get<int>() >= count)
        return eng::Result<eng::Json>::fail("\"set\" expects a task number from 0 to " + std::to_string(count - 1));
      Data::SetData_Int(Data::TaskNumber, n.get<int>());
      tm->Init_Task();
    }
    return gameSummary();
  }, {"set"});
  registerAdsQueries();
}

eng::Status bootWorld(eng::World& world, BootOptions options) {
  registerDriverQueries();
  // Android 12L: the notification permission is never asked, so no system dialog sends a
  // scripted run to the background; a window (and a test that poses a newer device) installs
  // Android 14, which asks.
  if (!options.device)
    options.device = [](eng::World& w) {
      if (!sdk::android::SimulatedAndroidBridge::find(w))
        sdk::android::SimulatedAndroidBridge::install(w, {.sdkInt = 32});
    };
  return Tamsel::bootWorld(world, std::move(options));
}

}  // namespace Tamsel::tools
