// PhysicsWorld: the engine's collision-query service (no dynamics). Owns colliders
// addressed by ColliderId and answers raycasts, overlaps and shape sweeps against them;
// step() reports trigger contacts of the colliders marked tracksTriggers.
// Called by the collider components and by gameplay (sight lines, character controller).
// Single-threaded: queries reuse internal scratch space, so one thread at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Result.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderId.h"
#include "engine/physics/ColliderSettings.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/TriggerListener.h"

namespace eng {

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  // A moved-from world may only be destroyed or assigned to.
  PhysicsWorld(PhysicsWorld&&) noexcept;
  PhysicsWorld& operator=(PhysicsWorld&&) noexcept;

  // --- colliders ---------------------------------------------------------------------------
  // Fails on bad sizes (non-positive extents or radius, zero scale), a layer above 31, or a
  // mesh without triangles or with an index out of range.
  Result<ColliderId> createCollider(const ColliderSettings& settings);
  // False when `id` is already stale. Pending trigger exits are still reported by step().
  bool removeCollider(ColliderId id);
  bool isValid(ColliderId id) const;
  // Live colliders.
  std::size_t colliderCount() const;

  // Setters return false (and change nothing) for a stale id; getters then return defaults.
  // Every change is seen by the very next query.
  bool setPose(ColliderId id, const ColliderPose& pose);
  bool setPosition(ColliderId id, Vector3 position);
  bool setRotation(ColliderId id, Quaternion rotation);
  bool setEnabled(ColliderId id, bool enabled);
  bool setTrigger(ColliderId id, bool isTrigger);
  bool setTracksTriggers(ColliderId id, bool tracks);
  bool setLayer(ColliderId id, uint32_t layer);  // 0..31, asserts otherwise
  bool setUserData(ColliderId id, uint64_t userData);

  ColliderPose pose(ColliderId id) const;
  ColliderShape shape(ColliderId id) const;
  bool isEnabled(ColliderId id) const;
  bool isTrigger(ColliderId id) const;
  bool tracksTriggers(ColliderId id) const;
  uint32_t layer(ColliderId id) const;
  uint64_t userData(ColliderId id) const;
  ColliderBounds bounds(ColliderId id) const;

  // --- queries -----------------------------------------------------------------------------
  // Closest collider along the ray within maxDistance (metres). `direction` need not be unit.
  // A collider the origin starts inside is not hit. Meshes are hit from both sides.
  std::optional<RaycastHit> raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                    QueryFilter filter = {}) const;
  // Colliders whose shape is closer than `radius` to `center` (touching at exactly the
  // radius does not count), in creation order. Clears `out` first; returns out.size().
  // Allocates nothing once `out` has grown to its working size.
  std::size_t overlapSphere(Vector3 center, float radius, std::vector<ColliderId>& out,
                            QueryFilter filter = {}) const;
  // As overlapSphere for the capsule around segment a-b.
  std::size_t overlapCapsule(Vector3 a, Vector3 b, float radius, std::vector<ColliderId>& out,
                             QueryFilter filter = {}) const;
  // First collider a sphere (radius) or an upright capsule (radius, height end to end, Y
  // axis) hits moving its centre from `from` to `to`. A shape already touching a collider
  // it moves into stops at fraction 0; one moving away from it is not stopped. The stop is
  // at contact or up to about a millimetre short of it, never past it.
  std::optional<SweepHit> sweepSphere(Vector3 from, Vector3 to, float radius,
                                      QueryFilter filter = {}) const;
  std::optional<SweepHit> sweepCapsule(Vector3 from, Vector3 to, float radius, float height,
                                       QueryFilter filter = {}) const;
  // Colliders an upright capsule centred at `center` pushes into, each with the direction
  // and depth that would separate the capsule from it alone, in creation order. Clears
  // `out` first; returns out.size(). For the character controller's depenetration pass.
  std::size_t computePenetration(Vector3 center, float radius, float height,
                                 std::vector<Penetration>& out, QueryFilter filter = {}) const;

  // --- trigger contacts --------------------------------------------------------------------
  // Not owned; may be null. Called only from step().
  void setTriggerListener(TriggerListener* listener);
  // Once per fixed physics step. For each enabled tracker (in creation order) reports, in
  // trigger creation order: exits first, then enters, then a stay for every trigger it is
  // inside. State is sampled here: a trigger disabled and re-enabled between two steps
  // never exits, and every exit (moving apart, disable, removal, flag change) is reported
  // on the next step() after the change. Exits caused by removals come before all others.
  void step();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
