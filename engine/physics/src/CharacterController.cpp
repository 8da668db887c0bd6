/*
 * Moves an upright capsule by sweeping it through the physics world, sliding along the surfaces it
 * meets, then pushing it out of what it still overlaps. The work is done on a local centre, and
 * the transform and collider pose are written once at the end. Each swept move clears the grounded
 * flag, which either pass may set again.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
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

void CharacterController::depenetrate(Vector3& centre) {
  auto& w = physics()->physicsWorld();
  std::vector<Penetration> pens;
  QueryFilter f(static_cast<std::uint32_t>(collisionMask), TriggerQuery::Ignore, id_);
  // Leaving one collider can press the capsule into another, so overlaps are recomputed, for three
  // rounds at most.
  for (int iter = 0; iter < 3; ++iter) {
    if (w.computePenetration(centre, radius, height, pens, f) == 0) return;
    for (auto& p : pens) {
      centre += p.normal * (p.depth + kSkin);
      if (p.normal.y > std::cos(slopeLimit * mathf::kDeg2Rad)) grounded_ = true;
    }
  }
}

float CharacterController::move(Vector3 motion) {
  // With no collider id there is no sweep, and the whole motion is applied.
  if (id_.isNull()) {
    transform().translate(motion);
    return motion.length();
  }
  auto& w = physics()->physicsWorld();
  QueryFilter f(static_cast<std::uint32_t>(collisionMask), TriggerQuery::Ignore, id_);
  const Vector3 start = transform().position();
  // The capsule's centre in the world; the shape's local offset is `center` (unscaled).
  Vector3 centre = start + transform().rotation() * center;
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
    // Stops short by the skin: a hit at 0.5 m allows 0.498 m, and one closer than the skin allows
    // none.
    float travel = std::max(0.0f, hit->distance - kSkin);
    centre += remaining * (travel / len);
    if (hit->normal.y > groundCos) grounded_ = true;
    // Slide: keep only the part of what is left that runs along the surface.
    Vector3 rest = remaining * (1.0f - travel / len);
    // Drops the part along the normal: (1, -1, 0) left over on a floor with normal (0, 1, 0)
    // becomes (1, 0, 0).
    remaining = rest - hit->normal * dot(rest, hit->normal);
  }
  depenetrate(centre);
  transform().setPosition(centre - transform().rotation() * center);
  syncTransform();
  return distance(start, transform().position());
}

}  // namespace eng
