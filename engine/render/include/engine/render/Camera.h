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

  Vector3 position() const { return transform().position(); }
  Vector3 forward() const { return transform().forward(); }

  static void Bind(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView, "vertical, degrees").range(1, 179)
        .field("nearClip", &Camera::nearClip, "metres")
        .field("farClip", &Camera::farClip, "metres");
  }
};

}  // namespace eng
