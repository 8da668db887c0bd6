// FirstPersonController: the player's walk, sprint, look and gravity, read from InputState
// each frame. It moves its object's CharacterController when it has one (sliding along what
// it hits), and otherwise moves the transform on the ground plane. It sits above physics and
// input, so that neither of them knows the other. While a panel covers play
// (InputState::panelUp) it ignores look and move.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

class GameObject;

class FirstPersonController : public Component {
 public:
  float walkSpeed = 2.5f;     // m/s
  float sprintSpeed = 4.5f;   // m/s
  float speedMultiplier = 1;  // scales both speeds
  bool boosted = false;       // a speed boost runs: walking and sprinting speeds rise by the factors below
  float walkBoost = 1.25f;    // walking speed factor while boosted
  float sprintBoost = 1.2f;   // sprinting speed factor while boosted
  float lookSensitivityX = 1; // multiplies the yaw input
  float lookSensitivityY = 1; // multiplies the pitch input
  bool invertY = false;
  float gravity = 9.81f;      // m/s²
  float minPitch = -80, maxPitch = 80;  // degrees
  Ref<GameObject> cameraPivot;  // turned up and down; the body turns left and right

  // The speed it walks at now, m/s.
  float targetSpeed(bool sprinting) const {
    const float boost = boosted ? (sprinting ? sprintBoost : walkBoost) : 1.0f;
    return (sprinting ? sprintSpeed : walkSpeed) * speedMultiplier * boost;
  }
  float pitch() const { return pitch_; }

  void Update() override;

  static void Bind(TypeBuilder<FirstPersonController>& t) {
    t.field("walkSpeed", &FirstPersonController::walkSpeed, "m/s")
        .field("sprintSpeed", &FirstPersonController::sprintSpeed, "m/s")
        .field("speedMultiplier", &FirstPersonController::speedMultiplier, "scales both speeds")
        .field("boosted", &FirstPersonController::boosted, "a speed boost runs")
        .field("walkBoost", &FirstPersonController::walkBoost, "walking speed factor while boosted")
        .field("sprintBoost", &FirstPersonController::sprintBoost, "sprinting speed factor while boosted")
        .field("lookSensitivityX", &FirstPersonController::lookSensitivityX, "multiplies the yaw input")
        .field("lookSensitivityY", &FirstPersonController::lookSensitivityY, "multiplies the pitch input")
        .field("invertY", &FirstPersonController::invertY, "looking up and down is reversed")
        .field("gravity", &FirstPersonController::gravity, "m/s²")
        .field("cameraPivot", &FirstPersonController::cameraPivot, "the camera's object");
  }

 private:
  float pitch_ = 0;
  float verticalSpeed_ = 0;
};

}  // namespace eng
