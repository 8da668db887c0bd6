// MeshShape: one static triangle mesh collider's geometry, held in Bullet's BVH triangle
// mesh (btBvhTriangleMeshShape) for ray, triangle-range and sweep queries. Owned by
// PhysicsWorld's collider record; never seen outside engine/physics/src.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "engine/math/Vector3.h"

namespace eng::physics {

class MeshShape {
 public:
  // `indices` are three per triangle and already checked against `vertices`.
  MeshShape(const std::vector<Vector3>& vertices, const std::vector<uint32_t>& indices);
  ~MeshShape();
  MeshShape(const MeshShape&) = delete;
  MeshShape& operator=(const MeshShape&) = delete;

  // Unscaled local bounds.
  Vector3 localMin() const { return localMin_; }
  Vector3 localMax() const { return localMax_; }

  // Closest triangle the local segment from-to crosses, either side. Fraction along the
  // segment and the triangle's unit normal facing `from`.
  bool raycast(Vector3 from, Vector3 to, float& fraction, Vector3& normal) const;

  // Calls `fn(a, b, c)` with each triangle whose bounds touch the local box [lo, hi]
  // until it returns true; returns true if one did.
  using TriangleFn = bool (*)(void* ctx, Vector3 a, Vector3 b, Vector3 c);
  bool anyTriangle(Vector3 lo, Vector3 hi, TriangleFn fn, void* ctx) const;

  // Bullet shape for sweeps at the given per-axis scale (the scaled wrapper is kept and
  // reused; valid until the next call with another scale).
  const btCollisionShape* bulletShape(Vector3 scale);

 private:
  std::vector<float> vertices_;  // x y z per vertex, Bullet reads them in place
  std::vector<int> indices_;
  std::unique_ptr<btTriangleIndexVertexArray> array_;
  std::unique_ptr<btBvhTriangleMeshShape> bvh_;
  std::unique_ptr<btScaledBvhTriangleMeshShape> scaled_;
  Vector3 localMin_, localMax_;
};

}  // namespace eng::physics
