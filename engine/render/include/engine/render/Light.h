// Light: a directional or point light the renderer shades with while it is enabled
// (a lamp switched on and off). A directional light shines along its transform's forward.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"

namespace eng {

enum class LightType { Directional = 0, Point = 1 };

class Light final : public Component {
 public:
  LightType lightType = LightType::Point;
  Color color = Color::white();
  float intensity = 1;  // multiplier of the colour
  float range = 10;     // metres; point lights fade out to nothing at this distance

  bool lit() const { return isActiveAndEnabled() && intensity > 0; }

  static void Bind(TypeBuilder<Light>& t) {
    t.field("lightType", &Light::lightType, "0 directional, 1 point")
        .field("color", &Light::color, "light colour").range(0, 1)
        .field("intensity", &Light::intensity, "colour multiplier")
        .field("range", &Light::range, "point light reach, metres");
  }
};

}  // namespace eng

// The names scene data and the dump use (the numbers are read too).
template <>
struct eng::EnumNames<eng::LightType> {
  static constexpr EnumName<eng::LightType> values[] = {
      {eng::LightType::Directional, "Directional"},
      {eng::LightType::Point, "Point"}};
};
