// WantsPointer: put on a panel that needs the pointer (a pause or prompt panel over the
// game). While the panel is shown it asks for the pointer every frame, so the desktop mouse
// is let go from look capture and a click reaches the panel's buttons.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace eng::ui {

class WantsPointer : public Component {
 public:
  void Update() override;
  static void Bind(TypeBuilder<WantsPointer>&) {}
};

}  // namespace eng::ui
