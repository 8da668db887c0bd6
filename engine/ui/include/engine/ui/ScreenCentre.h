// ScreenCentre: keeps its object's pivot at the centre of the screen (plus its anchored
// offset), whatever frame its parent has. A crosshair marks where the camera's forward ray
// meets the world, which is the screen's centre; placed under a safe-area panel that a notch
// or a bottom banner pushes off centre, it would point beside the aim.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace eng::ui {

class ScreenCentre : public Component {
 public:
  static void Bind(TypeBuilder<ScreenCentre>&) {}
};

}  // namespace eng::ui
