// ToggleLook: one picture of a toggle's state for every toggle: the Image on its object shows
// `onSprite` while the toggle is on and `offSprite` while it is off. It reads the state every
// frame, so whatever sets it (a tap, a gamepad press, a setting read back at start, with or
// without a change event) shows the same look.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace eng::ui {

class ToggleLook : public Component {
 public:
  Ref<Toggle> toggle;  // the toggle shown; the nearest one on the object or above it when unset
  std::string onSprite, offSprite;

  void Start() override { LateUpdate(); }
  void LateUpdate() override;

  static void Bind(TypeBuilder<ToggleLook>& t) {
    t.field("toggle", &ToggleLook::toggle, "the toggle shown; the nearest one up the tree when unset")
        .field("onSprite", &ToggleLook::onSprite, "the Image's sprite while on")
        .field("offSprite", &ToggleLook::offSprite, "the Image's sprite while off");
  }
};

}  // namespace eng::ui
