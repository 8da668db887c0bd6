// Light: a directional, point or spot light the renderer shades with while it is enabled
// (a lamp switched on and off). A directional light shines along its transform's forward; a
// spot light is a point light that lights only a cone around its forward (a torch).
// A `baked` point light is a fixed lamp that is never switched or moved: the lighting bake
// (`tiptoe bake-lighting`) carries its light, with shadows, into the baked floors' vertices, and
// the renderer leaves it out of their real-time shading (everything else it lights as usual).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"

namespace eng {

enum class LightType { Directional = 0, Point = 1, Spot = 2 };

class Light final : public Component {
 public:
  LightType lightType = LightType::Point;
  Color color = Color::white();
  float intensity = 1;  // multiplier of the colour
  float range = 10;     // metres; point lights fade out to nothing at this distance
  bool baked = false;   // point light whose light on the baked floors comes from the bake
  float spotAngle = 50; // degrees, the full width of a spot light's cone

  bool lit() const { return isActiveAndEnabled() && intensity > 0; }

  static void Bind(TypeBuilder<Light>& t) {
    t.field("lightType", &Light::lightType, "0 directional, 1 point, 2 spot")
        .field("color", &Light::color, "light colour").range(0, 1)
        .field("intensity", &Light::intensity, "colour multiplier")
        .field("range", &Light::range, "point light reach, metres")
        .field("baked", &Light::baked, "fixed lamp: its light on the baked floors comes from the lighting bake")
        .field("spotAngle", &Light::spotAngle, "degrees, full width of a spot light's cone").range(1, 179);
  }
};

}  // namespace eng

// The names scene data and the dump use (the numbers are read too).
template <>
struct eng::EnumNames<eng::LightType> {
  static constexpr EnumName<eng::LightType> values[] = {
      {eng::LightType::Directional, "Directional"},
      {eng::LightType::Point, "Point"},
      {eng::LightType::Spot, "Spot"}};
};
