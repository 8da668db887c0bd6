// A recording of what a HUD showed, in order: "message: ...", "objective: ...", "panel: lose".
// A rule's test reads it as the sequence the player saw, so a message said twice, said late or
// replaced within its second on screen is seen, where the pop-up's text shows only the last.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/hub/UI_Manager.h"

namespace test {

class HudJournal {
 public:
  // Starts recording `ui` (null: records nothing). The journal must outlive the HUD's events
  // or be detached first; tests keep both for the test's length.
  void attach(Tamsel::UI_Manager* ui) {
    if (!ui) return;
    ui->shown.addListener([this](const std::string& kind, const std::string& what) { lines_.push_back(kind + ": " + what); });
  }
  // Everything recorded since the last take().
  std::vector<std::string> take() { return std::exchange(lines_, {}); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace test
