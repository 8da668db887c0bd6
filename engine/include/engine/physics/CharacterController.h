// CharacterController: a kinematic upright capsule that moves by sweeping, slides along what
// it hits and never ends a move inside static geometry, whatever the step length. It is also
// the collider that reports trigger volumes (the player's), so zones see it.
// FirstPersonController drives it from InputState: walk, sprint, look, gravity.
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
        .field("slopeLimit", &CharacterController::slopeLimit, "degrees")
        .field("collisionMask", &CharacterController::collisionMask, "layers it collides with");
  }

 protected:
  void describe(ColliderSettings& s) const override;

 private:
  void depenetrate(Vector3& centre);
  bool grounded_ = false;
};

class FirstPersonController : public Component {
 public:
  float walkSpeed = 2.5f;     // m/s
  float sprintSpeed = 4.5f;   // m/s
  float speedMultiplier = 1;  // raised by a speed boost
  float lookSensitivityX = 1; // multiplies the yaw input
  float lookSensitivityY = 1; // multiplies the pitch input
  bool invertY = false;
  float gravity = 9.81f;      // m/s²
  float minPitch = -80, maxPitch = 80;  // degrees
  Ref<GameObject> cameraPivot;  // turned up and down; the body turns left and right

  // The speed it walks at now, m/s.
  float targetSpeed(bool sprinting) const { return (sprinting ? sprintSpeed : walkSpeed) * speedMultiplier; }
  float pitch() const { return pitch_; }

  void Update() override;

  static void Bind(TypeBuilder<FirstPersonController>& t) {
    t.field("walkSpeed", &FirstPersonController::walkSpeed, "m/s")
        .field("sprintSpeed", &FirstPersonController::sprintSpeed, "m/s")
        .field("speedMultiplier", &FirstPersonController::speedMultiplier, "boost factor")
        .field("lookSensitivityX", &FirstPersonController::lookSensitivityX)
        .field("lookSensitivityY", &FirstPersonController::lookSensitivityY)
        .field("invertY", &FirstPersonController::invertY)
        .field("gravity", &FirstPersonController::gravity, "m/s²")
        .field("cameraPivot", &FirstPersonController::cameraPivot, "the camera's object");
  }

 private:
  float pitch_ = 0;
  float verticalSpeed_ = 0;
};

}  // namespace eng
