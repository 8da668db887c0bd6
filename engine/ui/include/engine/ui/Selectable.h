// Selectable: the base of the widgets that take input (Button, Toggle, Slider, InputField).
// `interactable` false (or an inactive object or ancestor) means the widget ignores input.
// UiInput reaches the widgets through IPointerHandler.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerHandler.h"

namespace eng::ui {

class Selectable : public Component, public IPointerHandler {
 public:
  bool interactable = true;

  // True when a pointer event may reach this widget now.
  bool acceptsInput() const { return interactable && isActiveAndEnabled(); }
  bool acceptsPointer() const override { return acceptsInput(); }

  static void Bind(TypeBuilder<Selectable>& t) { t.field("interactable", &Selectable::interactable, "takes input"); }
};

}  // namespace eng::ui
