// WantsPointer: marks a panel that covers play (a pause or prompt panel, a keypad, an ad
// break, a system dialog). While the panel is up (active in the hierarchy) it owns input,
// by one rule that the input layer and the widgets follow (UiSystem keeps the open ones):
//   - the desktop mouse is let go from look capture and a click reaches the panels; when the
//     last panel closes, the next click in the 3D view takes the mouse back;
//   - look and move input do nothing (the FirstPersonController stands still);
//   - keys and gamepad buttons reach only the topmost panel: its ButtonShortcuts and a
//     MenuNavigator's focus; shortcuts elsewhere, and widgets under it, do not act;
//   - Escape and the gamepad's back ("Pause" and "Back") press the topmost panel's `close`;
//     without one they reach only that panel's own shortcuts. With no panel up they go on to
//     the HUD (the pause button's shortcut).
// The topmost panel is the one drawn last: the highest canvas sort order, then the later in
// hierarchy order, the order hit-testing uses. A panel that must stay above others (pause over
// a keypad) sits under a Canvas that overrides the sort order.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace eng::ui {

class WantsPointer : public Component {
 public:
  Ref<Button> close;       // pressed by Escape / back while this panel is topmost; may be empty
  bool taskPanel = false;  // a task's panel (keypad, offer): hidden when play is interrupted

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Bind(TypeBuilder<WantsPointer>& t) {
    t.field("close", &WantsPointer::close, "the button Escape and the gamepad's back press while this panel is topmost")
        .field("taskPanel", &WantsPointer::taskPanel, "a task's panel, hidden when play is interrupted (a catch)");
  }
};

}  // namespace eng::ui
