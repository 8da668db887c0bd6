/*
 * Moves a capsule through the physics world by sweeping and sliding, and drives it from player
 * input. FirstPersonController::Update turns look input into yaw and pitch, builds a step from
 * walking and gravity, and hands it to CharacterController::move. That sweeps, slides, pushes the
 * capsule out of overlaps and syncs the transform, leaving grounded_ for Update to read
 * afterwards.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsService.h"

namespace eng {

namespace {
constexpr float kSkin = 0.002f;  // metres kept between the capsule and what it touched
constexpr int kMaxSlides = 4;
}  // namespace

void CharacterController::describe(ColliderSettings& s) const {
  s.shape = ColliderShape::Capsule;
  s.radius = radius;
  s.height = height;
  s.tracksTriggers = true;
}

// Makes up to three passes, since leaving one surface can push the capsule into another; a push
// from walkable ground also sets grounded_.
void CharacterController::depenetrate(Vector3& centre) {
  auto& w = physics()->physicsWorld();
  std::vector<Penetration> pens;
  QueryFilter f(static_cast<std::uint32_t>(collisionMask), TriggerQuery::Ignore, id_);
  for (int iter = 0; iter < 3; ++iter) {
    if (w.computePenetration(centre, radius, height, pens, f) == 0) return;
    for (auto& p : pens) {
      centre += p.normal * (p.depth + kSkin);
      if (p.normal.y > std::cos(slopeLimit * mathf::kDeg2Rad)) grounded_ = true;
    }
  }
}

float CharacterController::move(Vector3 motion) {
  // With a null id nothing is swept: the full motion is applied.
  if (id_.isNull()) {
    transform().translate(motion);
    return motion.length();
  }
  auto& w = physics()->physicsWorld();
  QueryFilter f(static_cast<std::uint32_t>(collisionMask), TriggerQuery::Ignore, id_);
  const Vector3 start = transform().position();
  // The capsule's centre in the world; the shape's local offset is `center` (unscaled).
  Vector3 centre = start + transform().rotation() * center;
  // A unit normal's y is the cosine of the slope: with a limit of 45, a 30 degree ramp gives 0.87
  // > 0.71 and counts as ground.
  const float groundCos = std::cos(slopeLimit * mathf::kDeg2Rad);
  grounded_ = false;
  Vector3 remaining = motion;
  for (int i = 0; i < kMaxSlides && remaining.sqrLength() > 1e-10f; ++i) {
    auto hit = w.sweepCapsule(centre, centre + remaining, radius, height, f);
    if (!hit) {
      centre += remaining;
      break;
    }
    float len = remaining.length();
    // With 0.5 m left and a hit at 0.202, travel is 0.2, so 0.3 m remains to slide.
    float travel = std::max(0.0f, hit->distance - kSkin);
    centre += remaining * (travel / len);
    if (hit->normal.y > groundCos) grounded_ = true;
    // Slide: keep only the part of what is left that runs along the surface.
    Vector3 rest = remaining * (1.0f - travel / len);
    remaining = rest - hit->normal * dot(rest, hit->normal);
  }
  depenetrate(centre);
  transform().setPosition(centre - transform().rotation() * center);
  syncTransform();
  // Net displacement, not the length of the path slid.
  return distance(start, transform().position());
}

void FirstPersonController::Update() {
  auto& in = InputState::of(world());
  float dt = Time::deltaTime();
  // Look: yaw turns the body, pitch the camera.
  float yaw = in.look.x * lookSensitivityX;
  float pitchIn = in.look.y * lookSensitivityY * (invertY ? -1.0f : 1.0f);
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
  Vector3 dir = right * in.move.x + fwd * in.move.y;
  // Diagonal input (1, 1) is cut to length 1, while a half-pushed stick keeps its slower speed.
  if (dir.sqrLength() > 1) dir = dir.normalized();
  Vector3 motion = dir * (targetSpeed(in.sprint) * dt);
  auto* cc = getComponent<CharacterController>();
  verticalSpeed_ -= gravity * dt;
  motion.y += verticalSpeed_ * dt;
  if (cc) {
    cc->move(motion);
    // Only a fall is cancelled, so upward speed survives a grounded frame.
    if (cc->isGrounded() && verticalSpeed_ < 0) verticalSpeed_ = 0;
  } else {
    transform().translate({motion.x, 0, motion.z});
  }
}

}  // namespace eng
