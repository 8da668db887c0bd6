// PhysicalSize: sizes its object's rect in millimetres on the glass, through the screen's
// density (160 pixels an inch per density unit), in place of its size delta: a thumb
// control stays thumb-sized on a phone of any resolution. `maxSize` caps it in canvas units,
// so on a small screen it keeps its share of the layout.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector3.h"

namespace eng::ui {

class PhysicalSize : public Component {
 public:
  Vector2 size{20, 20};     // millimetres; 0 on an axis: that axis keeps its laid-out size
  Vector2 maxSize{0, 0};    // canvas units; 0: no cap

  // Screen pixels per millimetre at a density (pixels per density-independent unit).
  static constexpr float pixelsPerMillimetre(float density) { return density * 160.0f / 25.4f; }

  static void Bind(TypeBuilder<PhysicalSize>& t) {
    t.field("size", &PhysicalSize::size, "width and height in millimetres on the screen; 0 keeps that axis")
        .field("maxSize", &PhysicalSize::maxSize, "largest width and height in canvas units; 0: no cap");
  }
};

}  // namespace eng::ui
