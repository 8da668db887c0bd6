// SimulatedAlertDialog: the device's native alert dialog off a device. Each alert is written
// to the log and stays open until the user presses one of its buttons: a tap on the ad
// overlay's drawing of it (QuarnAdOverlay), or press(). Alerts stack; the newest is on top.
// It leaves the time scale alone, as a native alert does. A completion may open the next
// alert; that one is on top when press() returns.
//
// A world service under eng::AlertDialog; SimulatedAlertDialog::install puts it in place of
// the world's alert dialog.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/platform/AlertDialog.h"

namespace sdk::dialogs {

class SimulatedAlertDialog final : public eng::AlertDialog {
 public:
  // Replaces whatever alert dialog the world had (alerts open there stay with it).
  static SimulatedAlertDialog& install(eng::World& world);
  static SimulatedAlertDialog* find(eng::World& world);

  void show(std::string title, std::string message, std::vector<std::string> buttons,
            std::function<void(int)> onClose) override;

  // The alert on top; null when none is open.
  const eng::AlertRequest* top() const { return open_.empty() ? nullptr : &open_.back(); }
  int openCount() const { return static_cast<int>(open_.size()); }
  int shownCount() const { return shown_; }
  // Presses button `index` (-1: dismissed) of the alert on top and runs its completion.
  eng::Status press(int index);

 private:
  std::vector<eng::AlertRequest> open_;
  int shown_ = 0;
};

}  // namespace sdk::dialogs
