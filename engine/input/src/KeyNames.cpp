#include "engine/input/KeyNames.h"

namespace eng {

namespace {

// Names with no pattern to them; letters, digits, F1-F24 and "Keypad ..." are matched below.
constexpr std::string_view kNamed[] = {
    "Return", "Escape", "Backspace", "Tab", "Space", "-", "=", "[", "]", "\\", ";", "'", "`", ",", ".", "/",
    "CapsLock", "PrintScreen", "ScrollLock", "Pause", "Insert", "Home", "PageUp", "Delete", "End", "PageDown",
    "Right", "Left", "Down", "Up", "Numlock", "Menu", "Application", "AC Back",
    "Left Ctrl", "Left Shift", "Left Alt", "Left GUI", "Right Ctrl", "Right Shift", "Right Alt", "Right GUI",
    // The input router's own names: mouse buttons while the mouse is captured, and the actions
    // that several devices share (E, a captured click and the gamepad's south button act).
    "Mouse Left", "Mouse Right", "Mouse Middle", "Action", "Back",
    // The gamepad's buttons (the platform's padButtonName).
    "Pad South", "Pad East", "Pad West", "Pad North", "Pad Back", "Pad Start", "Pad Left Shoulder",
    "Pad Right Shoulder", "Pad Left Stick", "Pad Right Stick", "Pad Up", "Pad Down", "Pad Left", "Pad Right",
    // Keypad keys that are not digits.
    "Keypad /", "Keypad *", "Keypad -", "Keypad +", "Keypad Enter", "Keypad .", "Keypad =", "Keypad ,",
    "Keypad (", "Keypad )", "Keypad Tab"};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool isKeyName(std::string_view name) {
  for (auto n : kNamed)
    if (n == name) return true;
  if (name.size() == 1) return (name[0] >= 'A' && name[0] <= 'Z') || isDigit(name[0]);
  // "F1" to "F24".
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && name[1] != '0' && isDigit(name[1]) &&
      (name.size() == 2 || isDigit(name[2]))) {
    const int n = name.size() == 2 ? name[1] - '0' : (name[1] - '0') * 10 + (name[2] - '0');
    return n <= 24;
  }
  return name.size() == 8 && name.substr(0, 7) == "Keypad " && isDigit(name[7]);
}

}  // namespace eng
