/*
 * Wraps a triangle mesh in Bullet's BVH shape and answers ray, box-range and sweep requests on it.
 * The constructor copies the geometry into buffers that Bullet keeps reading, so these must
 * neither change nor move afterwards. Rays and ranges work in unscaled local space, leaving
 * callers to scale; only bulletShape() applies a scale, through a wrapper around the same tree.
 */
#include "MeshShape.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace eng::physics {

namespace {

btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

struct ClosestTriangleRay : btTriangleRaycastCallback {
  ClosestTriangleRay(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}
  btScalar reportHit(const btVector3& n, btScalar fraction, int, int) override {
    // Bullet stores the returned value as its new hit fraction, so returning a nearer one shortens
    // the ray for the triangles that follow.
    if (fraction < m_hitFraction) {
      normal = n;
      hit = true;
      return fraction;
    }
    return m_hitFraction;
  }
  btVector3 normal{0, 0, 0};
  bool hit = false;
};

struct AnyTriangle : btTriangleCallback {
  void processTriangle(btVector3* t, int, int) override {
    // The callback cannot stop Bullet's traversal; after a match, the remaining triangles are just
    // passed over.
    if (!found) found = fn(ctx, fromBt(t[0]), fromBt(t[1]), fromBt(t[2]));
  }
  MeshShape::TriangleFn fn = nullptr;
  void* ctx = nullptr;
  bool found = false;
};

}  // namespace

MeshShape::MeshShape(const std::vector<Vector3>& vertices, const std::vector<uint32_t>& indices) {
  vertices_.reserve(vertices.size() * 3);
  for (Vector3 v : vertices) vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
  indices_.assign(indices.begin(), indices.end());
  array_ = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(indices_.size() / 3), indices_.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(vertices.size()), vertices_.data(), static_cast<int>(3 * sizeof(float)));
  bvh_ = std::make_unique<btBvhTriangleMeshShape>(array_.get(), true);
  bvh_->setMargin(0);
  // Needs at least one vertex. createCollider()'s validation ensures this by requiring in-range
  // indices for at least one triangle.
  localMin_ = localMax_ = vertices.front();
  for (Vector3 v : vertices) {
    localMin_ = {std::fmin(localMin_.x, v.x), std::fmin(localMin_.y, v.y), std::fmin(localMin_.z, v.z)};
    localMax_ = {std::fmax(localMax_.x, v.x), std::fmax(localMax_.y, v.y), std::fmax(localMax_.z, v.z)};
  }
}

// Members are destroyed in reverse order: the scaled wrapper, then the BVH, then the index array,
// and last the buffers they read.
MeshShape::~MeshShape() = default;

bool MeshShape::raycast(Vector3 from, Vector3 to, float& fraction, Vector3& normal) const {
  ClosestTriangleRay cb(toBt(from), toBt(to));
  // performRaycast is not const in Bullet but only reads the tree.
  const_cast<btBvhTriangleMeshShape*>(bvh_.get())->performRaycast(&cb, cb.m_from, cb.m_to);
  if (!cb.hit) return false;
  fraction = cb.m_hitFraction;
  normal = fromBt(cb.normal).normalized();
  return true;
}

// The box only preselects triangles by their bounds; an exact test is up to fn. fn receives
// unscaled corners.
bool MeshShape::anyTriangle(Vector3 lo, Vector3 hi, TriangleFn fn, void* ctx) const {
  AnyTriangle cb;
  cb.fn = fn;
  cb.ctx = ctx;
  bvh_->processAllTriangles(&cb, toBt(lo), toBt(hi));
  return cb.found;
}

// Unit scale needs no wrapper. Otherwise one wrapper is built on first use and rescaled in place,
// which spares rebuilding the BVH.
const btCollisionShape* MeshShape::bulletShape(Vector3 scale) {
  if (scale == Vector3::one()) return bvh_.get();
  if (!scaled_) {
    scaled_ = std::make_unique<btScaledBvhTriangleMeshShape>(bvh_.get(), toBt(scale));
  } else if (fromBt(scaled_->getLocalScaling()) != scale) {
    scaled_->setLocalScaling(toBt(scale));
  }
  return scaled_.get();
}

}  // namespace eng::physics
