// AlertDialog: a native modal alert with a title, a message and buttons. The completion gets
// the index of the pressed button (-1: dismissed without one) and may show another alert.
// LogAlertDialog is the headless default; FakeAlertDialog is the test double.
// Registered in the world as a service.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/World.h"

namespace eng {

struct AlertRequest {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;
  std::function<void(int)> onClose;  // may be empty
};

class AlertDialog : public WorldService {
 public:
  virtual void show(std::string title, std::string message, std::vector<std::string> buttons,
                    std::function<void(int)> onClose) = 0;
};

// Writes each alert to the log and answers it with its first button at the end of the
// frame (so a completion that shows the alert again runs once a frame, not recursively).
class LogAlertDialog final : public AlertDialog {
 public:
  void show(std::string title, std::string message, std::vector<std::string> buttons,
            std::function<void(int)> onClose) override;
  void endOfFrame(World&) override;

 private:
  std::vector<AlertRequest> open_;
};

// Records every alert and keeps it open until the test presses a button.
class FakeAlertDialog final : public AlertDialog {
 public:
  void show(std::string title, std::string message, std::vector<std::string> buttons,
            std::function<void(int)> onClose) override;

  // Every alert shown, oldest first (completions are kept only by the open ones).
  const std::vector<AlertRequest>& shown() const { return shown_; }
  int openCount() const { return static_cast<int>(open_.size()); }
  // The alert on top (the newest open one); null when none is open.
  const AlertRequest* top() const { return open_.empty() ? nullptr : &open_.back(); }
  // Presses button `index` (or -1, dismissing) of the alert on top and runs its completion.
  // Fails when no alert is open or the index names no button.
  Status press(int index);

 private:
  std::vector<AlertRequest> shown_;
  std::vector<AlertRequest> open_;
};

}  // namespace eng
