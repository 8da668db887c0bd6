// RenderEnvironment: a scene's ambient light and background colour. The renderer uses the
// first active one it finds; without one it falls back to RenderSettings.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"

namespace eng::gfx {

class RenderEnvironment final : public Component {
 public:
  Color ambientColor{0.36f, 0.38f, 0.42f, 1};  // light reaching every surface from all around
  float ambientIntensity = 1;                  // multiplier of ambientColor
  Color backgroundColor{0.52f, 0.62f, 0.74f, 1};  // what the camera sees where nothing is drawn
  // Multiplies the light baked into the floors' vertices: below 1 darkens the house's baked
  // ambient, sun and lamps alike (a night), while real-time lights shine on as ever.
  float bakedLightScale = 1;

  static void Bind(TypeBuilder<RenderEnvironment>& t) {
    t.field("ambientColor", &RenderEnvironment::ambientColor, "ambient light colour")
        .field("ambientIntensity", &RenderEnvironment::ambientIntensity, "ambient multiplier")
        .field("backgroundColor", &RenderEnvironment::backgroundColor, "clear colour behind the scene")
        .field("bakedLightScale", &RenderEnvironment::bakedLightScale, "multiplies the light baked into the floors")
        .range(0, 4);
  }
};

}  // namespace eng::gfx
