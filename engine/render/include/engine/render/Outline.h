// Outline: highlights its object's meshes with a coloured outline while it is enabled.
// Gameplay switches it with setEnabled; the renderer draws it when highlighted() is true.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"

namespace eng {

class Outline final : public Component {
 public:
  Color color = Color::white();
  float width = 2;  // pixels

  bool highlighted() const { return isActiveAndEnabled(); }

  static void Bind(TypeBuilder<Outline>& t) {
    t.field("color", &Outline::color, "outline colour").range(0, 1).field("width", &Outline::width, "outline width, pixels");
  }
};

}  // namespace eng
