/*
 * Links collider components to records in the physics world. rebuild() lets the subclass's
 * describe() fill in the shape, adds center, pose, layer and flags, and keeps the id that comes
 * back. Afterwards syncTransform() and the enable hooks push only pose, layer, trigger flag and
 * enabled state, so a changed size, radius or center takes effect at the next rebuild(). A null
 * id_ means there is no record, and the bounds getters then fall back to the transform.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsService.h"

namespace eng {

void Collider::Bind(TypeBuilder<Collider>& t) {
  t.field("isTrigger", &Collider::isTrigger, "a trigger volume: seen by the player's collider, not by rays")
      .field("isStatic", &Collider::isStatic, "never moves; pose read once")
      .field("center", &Collider::center, "local offset, metres");
}

PhysicsService* Collider::physics() const { return &PhysicsService::of(world()); }

static ColliderPose poseOf(const Transform& t) {
  return {t.position(), t.rotation(), t.lossyScale()};
}

void Collider::Awake() { rebuild(); }

void Collider::rebuild() {
  auto* ps = physics();
  // The old record has to go while id_ still names it; once id_ is overwritten, nothing could
  // remove it.
  if (!id_.isNull()) ps->detach(*this);
  ColliderSettings s;
  describe(s);
  s.center = center;
  s.pose = poseOf(transform());
  // Wraps the layer into 0..31, so 33 becomes 1 and the world's layer check passes.
  s.layer = static_cast<std::uint32_t>(gameObject().layer()) & 31u;
  s.isTrigger = isTrigger;
  s.enabled = isActiveAndEnabled();
  auto r = ps->physicsWorld().createCollider(s);
  if (!r) {
    Log::warning(gameObject().path() + ": " + type().name + ": " + r.error());
    id_ = {};
    return;
  }
  id_ = r.value();
  // attach() reads id(), so it has to follow the assignment above.
  ps->attach(*this);
}

void Collider::syncTransform() {
  if (id_.isNull()) return;
  auto& w = physics()->physicsWorld();
  w.setPose(id_, poseOf(transform()));
  w.setLayer(id_, static_cast<std::uint32_t>(gameObject().layer()) & 31u);
  w.setTrigger(id_, isTrigger);
}

void Collider::OnEnable() {
  if (id_.isNull()) return;
  // Disabled colliders are skipped by the per-step sync, so the pose may be stale; refresh it
  // before queries can see the collider again.
  syncTransform();
  physics()->physicsWorld().setEnabled(id_, true);
}

void Collider::OnDisable() {
  if (!id_.isNull()) physics()->physicsWorld().setEnabled(id_, false);
}

void Collider::OnDestroy() {
  if (!id_.isNull()) physics()->detach(*this);
  id_ = {};
}

Vector3 Collider::boundsCenter() const {
  return id_.isNull() ? transform().position() : physics()->physicsWorld().bounds(id_).center();
}
Vector3 Collider::boundsSize() const { return id_.isNull() ? Vector3{} : physics()->physicsWorld().bounds(id_).size(); }

void BoxCollider::describe(ColliderSettings& s) const {
  s.shape = ColliderShape::Box;
  // size holds full edge lengths: a size of 2 gives a half extent of 1.
  s.halfExtents = size * 0.5f;
}
void SphereCollider::describe(ColliderSettings& s) const {
  s.shape = ColliderShape::Sphere;
  s.radius = radius;
}
void CapsuleCollider::describe(ColliderSettings& s) const {
  s.shape = ColliderShape::Capsule;
  s.radius = radius;
  s.height = height;
}
void MeshCollider::describe(ColliderSettings& s) const {
  s.shape = ColliderShape::Mesh;
  s.vertices = vertices;
  s.indices.assign(indices.begin(), indices.end());
}

// Merges the bounds of the active colliders under o that keep() accepts. When it returns false, lo
// and hi are left untouched.
bool unionOfColliderBounds(const GameObject& o, const std::function<bool(const Collider&)>& keep, Vector3& lo,
                           Vector3& hi) {
  std::vector<Collider*> colliders;
  o.getComponentsInChildren(colliders);
  bool any = false;
  for (auto* c : colliders) {
    if (!c->isActiveAndEnabled() || !keep(*c)) continue;
    const Vector3 half = c->boundsSize() * 0.5f, mid = c->boundsCenter();
    const Vector3 a = mid - half, b = mid + half;
    // The first accepted collider seeds the box, so whatever the caller left in lo and hi cannot
    // widen it.
    if (!any) {
      lo = a;
      hi = b;
      any = true;
      continue;
    }
    lo = {std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)};
    hi = {std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)};
  }
  return any;
}

}  // namespace eng
