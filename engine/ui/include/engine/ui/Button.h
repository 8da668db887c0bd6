// Button: a clickable widget; onClick fires on a tap that lands on it while it takes input.
#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

class Button : public Selectable {
 public:
  Event<> onClick;

  // A pointer click: fires onClick only while the button takes input.
  void click() {
    if (acceptsInput()) onClick.invoke();
  }
  void onPointerClick(const PointerEvent&) override { click(); }

  static void Bind(TypeBuilder<Button>& t) {
    t.field("onClick", &Button::onClick, "listeners called on a click").method("Click", &Button::click);
  }
};

}  // namespace eng::ui
