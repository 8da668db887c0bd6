// Camera: a perspective view from its object's transform. Position and forward come from the
// transform; the renderer draws through every enabled camera, and gameplay aims rays with it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

class Camera final : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;   // metres
  float farClip = 1000;    // metres
  // On a screen narrower than this width-to-height ratio the view keeps the width it has at
  // that ratio, opening the vertical angle up to maxFieldOfView, so a portrait window shows
  // the room and not one wall. 0: the vertical angle is fixed on every screen.
  float keepWidthBelowAspect = 0;
  float maxFieldOfView = 100;  // vertical, degrees

  // The vertical angle, degrees, on a screen of this width-to-height ratio.
  float verticalFieldOfView(float aspect) const;

  Vector3 position() const { return transform().position(); }
  Vector3 forward() const { return transform().forward(); }

  static void Bind(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView, "vertical, degrees").range(1, 179)
        .field("nearClip", &Camera::nearClip, "metres")
        .field("farClip", &Camera::farClip, "metres")
        .field("keepWidthBelowAspect", &Camera::keepWidthBelowAspect,
               "on a narrower screen keep the view's width at this width/height ratio; 0: off").range(0, 10)
        .field("maxFieldOfView", &Camera::maxFieldOfView, "the widest vertical angle that keeps, degrees").range(1, 179);
  }
};

}  // namespace eng
