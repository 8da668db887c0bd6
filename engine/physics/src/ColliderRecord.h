// ColliderRecord: PhysicsWorld's per-collider state, the authored settings plus the world
// geometry derived from the pose. Lives in the world's slot table, indexed by ColliderId.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/physics/ColliderSettings.h"
#include "engine/physics/PhysicsQueries.h"
#include "MeshShape.h"
#include "ShapeTests.h"

struct btDbvtNode;

namespace eng::physics {

struct ColliderRecord {
  uint32_t generation = 1;  // of the live collider, or of the next one in this slot
  bool alive = false;
  uint64_t serial = 0;  // creation order; queries report colliders sorted by it

  ColliderShape shape = ColliderShape::Box;
  Vector3 halfExtents;  // authored, local
  float radius = 0;
  float height = 0;
  Vector3 center;
  ColliderPose pose;  // rotation kept normalised
  uint32_t layer = 0;
  uint32_t triggerMask = kAllLayers;
  bool enabled = true;
  bool isTrigger = false;
  bool tracksTriggers = false;
  uint64_t userData = 0;

  // World geometry, refreshed by updateGeometry().
  Frame frame;          // shape centre and axes (rotation only; scale is folded in below)
  Vector3 half;         // Box: scaled half extents
  float r = 0;          // Sphere, Capsule: scaled radius
  Vector3 segA, segB;   // Sphere, Capsule: the core segment (a point for a sphere)
  Vector3 aabbMin, aabbMax;
  btDbvtNode* leaf = nullptr;
  std::unique_ptr<MeshShape> mesh;

  ColliderId id(uint32_t index) const { return {index, generation}; }
  bool isRounded() const { return shape == ColliderShape::Sphere || shape == ColliderShape::Capsule; }
  void updateGeometry();
};

// Whether two colliders' shapes overlap (touching does not count). Mesh against mesh never does.
bool collidersOverlap(const ColliderRecord& a, const ColliderRecord& b);
// Whether the collider overlaps the capsule around segment p-q (a sphere when p == q).
bool overlapsRounded(const ColliderRecord& c, Vector3 p, Vector3 q, float r);

}  // namespace eng::physics
