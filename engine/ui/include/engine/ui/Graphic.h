// Graphic: the base of the drawn widgets (Image, Text): a colour and whether it catches
// pointers. A raycast-target graphic swallows taps aimed at whatever lies under it, and
// passes them to the pointer handler on its object or the nearest one above (a button's
// label taps the button).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"

namespace eng::ui {

class Graphic : public Component {
 public:
  // Tint and opacity, 0..1 each.
  Color color = Color::white();
  bool raycastTarget = true;

  float alpha() const { return color.a; }
  void setAlpha(float a) { color.a = a; }

  static void Bind(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color, "tint, rgba").range(0, 1)
        .field("raycastTarget", &Graphic::raycastTarget, "catches taps (and blocks what is below)")
        .method("SetAlpha", &Graphic::setAlpha);
  }

 protected:
  Graphic() = default;  // abstract in the registry: scenes add an Image or a Text
};

}  // namespace eng::ui
