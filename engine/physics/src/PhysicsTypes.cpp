/*
 * Registers the physics component types under their names, each with a short description; five of
 * them name Collider as their base, so CharacterController is a collider too and sits beside the
 * four shapes.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

// Bases come before the types derived from them.
void registerPhysicsTypes(TypeRegistry& r) {
  r.add<Collider>("Collider", "base of the collision shapes");
  r.add<BoxCollider, Collider>("BoxCollider", "box shape");
  r.add<SphereCollider, Collider>("SphereCollider", "sphere shape");
  r.add<CapsuleCollider, Collider>("CapsuleCollider", "upright capsule shape");
  r.add<MeshCollider, Collider>("MeshCollider", "static triangle mesh");
  r.add<CharacterController, Collider>("CharacterController", "kinematic capsule that slides and reports triggers");
}

}  // namespace eng
