// ButtonShortcut: keys for an on-screen button. When one of `keys` goes down (an InputState
// key or action: "Action", "1", "Pause"), the Button on this object is tapped at its centre
// through the UI's hit-testing, the path a finger takes. So a shortcut acts only while its
// button is shown, takes input and is not covered by a panel, and does exactly what the
// button does. While a panel covers play, only the shortcuts inside the topmost one act
// (WantsPointer). Checked in Update, so it also works while the game's time scale is 0.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace eng::ui {

class Button;

class ButtonShortcut : public Component {
 public:
  std::vector<std::string> keys;

  void Update() override;

  static void Bind(TypeBuilder<ButtonShortcut>& t) {
    t.field("keys", &ButtonShortcut::keys, "InputState keys or actions that tap the button");
  }
};

// Taps `button` at its centre, as a finger would, if the tap would reach it there: true when
// it was clicked, false (and nothing happens) when it is hidden, ignores input, is covered or
// lies outside the topmost panel that covers play.
bool tapIfShown(Button& button);

}  // namespace eng::ui
