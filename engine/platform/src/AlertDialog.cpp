/*
 * Both dialogs hold requests in open_ and take a request out before running its completion, so a
 * completion may call show() again. The log version answers its whole batch in endOfFrame(),
 * oldest first. The fake answers one alert per press(), newest first.
 */
#include "engine/platform/AlertDialog.h"

#include "engine/core/Log.h"

namespace eng {

void LogAlertDialog::show(std::string title, std::string message, std::vector<std::string> buttons,
                          std::function<void(int)> onClose) {
  std::string line = "Alert: " + title + ": " + message;
  for (std::size_t i = 0; i < buttons.size(); ++i) line += (i == 0 ? " [" : " | ") + buttons[i] + (i + 1 == buttons.size() ? "]" : "");
  Log::info(line);
  open_.push_back({std::move(title), std::move(message), std::move(buttons), std::move(onClose)});
}

void LogAlertDialog::endOfFrame(World&) {
  // Alerts shown by these completions wait for the next frame.
  auto answering = std::move(open_);
  // A moved-from vector has unspecified contents, so it is emptied before completions add to it.
  open_.clear();
  for (auto& a : answering)
    if (a.onClose) a.onClose(a.buttons.empty() ? -1 : 0);
}

void FakeAlertDialog::show(std::string title, std::string message, std::vector<std::string> buttons,
                           std::function<void(int)> onClose) {
  // Copied before the next line moves the strings away; the empty completion keeps its captures
  // from outliving the alert.
  shown_.push_back({title, message, buttons, {}});
  open_.push_back({std::move(title), std::move(message), std::move(buttons), std::move(onClose)});
}

Status FakeAlertDialog::press(int index) {
  if (open_.empty()) return Status::fail("no alert is open");
  const int buttons = static_cast<int>(open_.back().buttons.size());
  // With two buttons, -1, 0 and 1 pass; 2 fails and leaves the alert open.
  if (index < -1 || index >= buttons)
    return Status::fail("button " + std::to_string(index) + " of alert \"" + open_.back().title + "\" (it has " +
                        std::to_string(buttons) + ")");
  AlertRequest closing = std::move(open_.back());
  open_.pop_back();
  if (closing.onClose) closing.onClose(index);
  return {};
}

}  // namespace eng
