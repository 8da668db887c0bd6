// CharacterController: a kinematic upright capsule that moves by sweeping, slides along what
// it hits and never ends a move inside static geometry, whatever the step length. It is also
// the collider that reports trigger volumes (the player's), so zones see it.
// The player's FirstPersonController (engine/player) drives it from the input.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

namespace eng {

class CharacterController : public Collider {
 public:
  float radius = 0.3f;        // metres
  float height = 1.6f;        // metres, end to end
  float slopeLimit = 45;      // degrees: steeper surfaces are walls
  int collisionMask = -1;     // layers the capsule collides with (bit per layer)

  // Moves by `motion` (metres, world), sliding along walls. Returns the distance moved.
  float move(Vector3 motion);
  bool isGrounded() const { return grounded_; }

  static void Bind(TypeBuilder<CharacterController>& t) {
    t.field("radius", &CharacterController::radius, "metres")
        .field("height", &CharacterController::height, "metres, end to end")
        .field("slopeLimit", &CharacterController::slopeLimit, "degrees: steeper surfaces are walls").range(0, 90)
        .field("collisionMask", &CharacterController::collisionMask, "layers it collides with");
  }

 protected:
  void describe(ColliderSettings& s) const override;

 private:
  void depenetrate(Vector3& centre);
  bool grounded_ = false;
};

}  // namespace eng
