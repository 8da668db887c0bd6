// ColliderSettings: what PhysicsWorld::createCollider needs to build one collider, and the
// pose type it keeps for it. Plain data, so a component wrapper can fill it from scene files.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

enum class ColliderShape : uint8_t {
  Box,      // halfExtents
  Sphere,   // radius
  Capsule,  // radius + height, along local Y
  Mesh,     // static triangle mesh: vertices + indices
};

// Layers are 0..31; a query's mask has bit N set to see layer N.
inline constexpr uint32_t kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// Where a collider sits in the world. The shape is scaled first, then rotated, then moved.
struct ColliderPose {
  Vector3 position;                      // metres, world
  Quaternion rotation;                   // normalised on use
  // Per-axis for boxes and meshes. Spheres take the largest |component| for the radius;
  // capsules take max(|x|, |z|) for the radius and |y| for the height. No component may be 0.
  Vector3 scale = Vector3::one();
};

struct ColliderSettings {
  ColliderShape shape = ColliderShape::Box;
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // Box: metres, local, each > 0
  float radius = 0.5f;                    // Sphere, Capsule: metres, > 0
  float height = 2.0f;                    // Capsule: metres end to end including both caps; below 2 * radius it is a sphere
  Vector3 center;                         // local offset of the shape from the pose position, metres (before scale)
  std::vector<Vector3> vertices;          // Mesh: local positions, metres (copied)
  std::vector<uint32_t> indices;          // Mesh: three per triangle, into vertices (copied)

  ColliderPose pose;
  uint32_t layer = 0;            // 0..31
  bool enabled = true;           // disabled colliders are invisible to every query and trigger
  bool isTrigger = false;        // trigger volumes: skipped by queries unless asked for, seen by trackers
  bool tracksTriggers = false;   // step() reports the triggers this collider overlaps
  uint32_t triggerMask = kAllLayers;  // tracker only: layers of the triggers it reports
  uint64_t userData = 0;         // opaque to the world; the component wrapper's back-reference
};

}  // namespace eng
