#include "engine/animation/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace eng {

// Every engine component type, registered once per process. Each module adds its own
// line; bases come before the types derived from them.
void registerEngineTypes(TypeRegistry& r) {
  r.add<Animator>("Animator", "named bool parameters and state clips");
  r.add<ui::Selectable>("Selectable", "base of the input widgets");
  r.add<ui::Button, ui::Selectable>("Button", "clickable widget");
  r.add<ui::Toggle, ui::Selectable>("Toggle", "on/off widget");
  r.add<ui::Slider, ui::Selectable>("Slider", "value between min and max");
  r.add<ui::InputField, ui::Selectable>("InputField", "editable text");
}

}  // namespace eng
