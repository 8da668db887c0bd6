/*
 * Turns one frame of player input into body yaw, camera pitch and a walking move with gravity,
 * carrying the pitch and the vertical speed over from frame to frame.
 */
#include "engine/player/FirstPersonController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"

namespace eng {

void FirstPersonController::Update() {
  auto& in = InputState::of(world());
  in.wantLook();
  float dt = Time::deltaTime();
  // Under a panel that covers play the child neither turns nor walks; gravity still holds.
  const bool held = in.panelUp();
  // Look: yaw turns the body, pitch the camera.
  float yaw = held ? 0 : in.look.x * lookSensitivityX;
  float pitchIn = held ? 0 : in.look.y * lookSensitivityY * (invertY ? -1.0f : 1.0f);
  // The yaw multiplies from the left, so it turns about the world's up axis even if the body is
  // tilted.
  if (yaw != 0) transform().setRotation(Quaternion::euler(0, yaw, 0) * transform().rotation());
  if (pitchIn != 0) {
    pitch_ = std::clamp(pitch_ - pitchIn, minPitch, maxPitch);
    if (auto* cam = cameraPivot.get()) cam->transform().setLocalEulerAngles({pitch_, 0, 0});
  }
  if (dt <= 0) return;
  Vector3 fwd = transform().forward();
  fwd.y = 0;
  fwd = fwd.normalized();
  Vector3 right = cross(Vector3::up(), fwd);
  Vector3 dir = held ? Vector3{} : right * in.move.x + fwd * in.move.y;
  // Longer inputs alone are shortened: a diagonal (1, 1) walks at full speed, not 1.41 times it,
  // while a half-pushed stick keeps its slower pace.
  if (dir.sqrLength() > 1) dir = dir.normalized();
  Vector3 motion = dir * (targetSpeed(in.sprint) * dt);
  auto* cc = getComponent<CharacterController>();
  verticalSpeed_ -= gravity * dt;
  motion.y += verticalSpeed_ * dt;
  if (cc) {
    cc->move(motion);
    if (cc->isGrounded() && verticalSpeed_ < 0) verticalSpeed_ = 0;
  } else {
    transform().translate({motion.x, 0, motion.z});
  }
}

}  // namespace eng
