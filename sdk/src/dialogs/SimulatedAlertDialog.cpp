/*
 * Keeps alerts on a stack instead of drawing them: show pushes one with its close handler, and
 * press answers the newest as if a button had been tapped.
 */
#include "sdk/dialogs/SimulatedAlertDialog.h"

#include <memory>
#include <utility>

#include "engine/core/Log.h"

namespace sdk::dialogs {

SimulatedAlertDialog& SimulatedAlertDialog::install(eng::World& world) {
  if (auto* existing = find(world)) return *existing;
  return static_cast<SimulatedAlertDialog&>(world.addService<eng::AlertDialog>(std::make_unique<SimulatedAlertDialog>()));
}

SimulatedAlertDialog* SimulatedAlertDialog::find(eng::World& world) {
  return dynamic_cast<SimulatedAlertDialog*>(world.service<eng::AlertDialog>());
}

void SimulatedAlertDialog::show(std::string title, std::string message, std::vector<std::string> buttons,
                                std::function<void(int)> onClose) {
  if (buttons.empty()) buttons.emplace_back("OK");  // a native alert always has a button to close it
  eng::Log::info("Alert: " + title + ": " + message);
  ++shown_;
  open_.push_back({std::move(title), std::move(message), std::move(buttons), std::move(onClose)});
}

eng::Status SimulatedAlertDialog::press(int index) {
  if (open_.empty()) return eng::Status::fail("no alert is open");
  // -1 names no button but is accepted and passed on to onClose; with two buttons the valid values
  // are -1, 0 and 1.
  if (index < -1 || index >= static_cast<int>(open_.back().buttons.size()))
    return eng::Status::fail("the alert has no button " + std::to_string(index));
  // The alert leaves the stack before its handler runs, so a handler can open or press another
  // alert without disturbing this one.
  eng::AlertRequest closing = std::move(open_.back());
  open_.pop_back();
  if (closing.onClose) closing.onClose(index);
  return eng::Status::ok();
}

}  // namespace sdk::dialogs
