// Query filters and results of PhysicsWorld's raycast, overlap and sweep queries.
#pragma once
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/physics/ColliderId.h"
#include "engine/physics/ColliderSettings.h"

namespace eng {

// Whether a query sees trigger colliders.
enum class TriggerQuery : uint8_t { Ignore, Collide };

// Which colliders a query sees. Disabled colliders are never seen.
// Built implicitly from a plain layer mask: raycast(o, d, 10.0f, 1u << 3).
struct QueryFilter {
  uint32_t layerMask = kAllLayers;
  TriggerQuery triggers = TriggerQuery::Ignore;
  ColliderId ignore;  // one collider left out, e.g. the caster's own capsule

  constexpr QueryFilter() = default;
  constexpr QueryFilter(uint32_t mask, TriggerQuery t = TriggerQuery::Ignore, ColliderId skip = {})  // NOLINT: implicit by design
      : layerMask(mask), triggers(t), ignore(skip) {}
};

struct RaycastHit {
  ColliderId collider;
  Vector3 point;     // metres, world
  Vector3 normal;    // unit, world, facing the ray
  float distance = 0;  // metres from the origin
};

struct SweepHit {
  ColliderId collider;
  Vector3 point;       // contact point on the collider, metres, world
  Vector3 normal;      // unit, world, pointing from the collider towards the moving shape
  float fraction = 0;  // 0..1 of the way from `from` to `to` where the shape stops
  float distance = 0;  // metres travelled before the stop
};

// One collider pushing into a query shape.
struct Penetration {
  ColliderId collider;
  Vector3 normal;   // unit, world: move the query shape along it to separate
  float depth = 0;  // metres to move along normal
};

// World-space axis-aligned bounds of a collider.
struct ColliderBounds {
  Vector3 min, max;  // metres, world
  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 size() const { return max - min; }
};

}  // namespace eng
