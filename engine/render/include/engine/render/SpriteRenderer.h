// SpriteRenderer: a flat picture at its object's transform, tinted by a colour. Gameplay sets
// the sprite and colour (a dirty spot fading by its alpha); the renderer draws it while it is
// visible().
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"

namespace eng {

class SpriteRenderer final : public Component {
 public:
  std::string sprite;  // texture name in the asset folder; empty draws nothing
  Color color = Color::white();

  bool visible() const { return isActiveAndEnabled() && !sprite.empty() && color.a > 0; }

  static void Bind(TypeBuilder<SpriteRenderer>& t) {
    t.field("sprite", &SpriteRenderer::sprite, "texture name")
        .field("color", &SpriteRenderer::color, "tint; alpha fades it")
        .range(0, 1);
  }
};

}  // namespace eng
