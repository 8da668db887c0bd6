/*
 * Keeps the parent and child links between objects and derives world poses from them. Only local
 * position, rotation and scale are stored, so each world query climbs the parent chain and costs
 * more the deeper the object sits. The world setters convert back into the parent's space.
 * setParent also keeps the World's root lists, the owner's scene and its active state in step with
 * the links.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace eng {

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

// Each round takes one name off the front: "Arm/Hand" looks for the child "Arm", then goes on from
// it with "Hand". The first child with a matching name is final, with no return to a later sibling
// of the same name. An empty path gives this transform.
Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    auto name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (auto* c : cur->children_)
      if (c->owner_->name() == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = parent_; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Vector3 Transform::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

Vector3 Transform::lossyScale() const {
  return parent_ ? scale(parent_->lossyScale(), localScale_) : localScale_;
}

// Scale, then rotate, then translate. With scale 2, no rotation and position (1,0,0), local
// (3,0,0) becomes (7,0,0).
Vector3 Transform::transformPoint(Vector3 local) const {
  return position() + rotation() * scale(lossyScale(), local);
}

// Undoes transformPoint in reverse order, so (7,0,0) in that example gives (7-1)/2 = 3 on x. An
// axis with zero scale cannot be inverted and yields 0.
Vector3 Transform::inverseTransformPoint(Vector3 world) const {
  Vector3 s = lossyScale();
  Vector3 v = rotation().inverse() * (world - position());
  return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

void Transform::setPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
}

void Transform::setRotation(Quaternion q) {
  localRotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized();
}

void Transform::lookAt(Vector3 target, Vector3 worldUp) {
  Vector3 dir = target - position();
  // A target closer than about 1e-6 gives no usable direction, so the rotation is left alone.
  if (dir.sqrLength() < 1e-12f) return;
  setRotation(Quaternion::lookRotation(dir, worldUp));
}

// Only unlinks. The object is then in no root list, so the caller must add it to one, as setParent
// does, or free it, as World::destroyNow does.
void Transform::detachFromParent() {
  if (!parent_) return;
  auto& c = parent_->children_;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  parent_ = nullptr;
}

bool Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return true;
  // Refuses a parent inside this subtree, since the cycle would make every climb up the chain
  // endless.
  if (parent == this || (parent && parent->isChildOf(*this))) return false;
  // The world pose has to be read before the links change, because afterwards it would be computed
  // through the new parent.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  World& world = owner_->world();
  if (parent_) detachFromParent();
  else world.removeRoot(*owner_);
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    owner_->setSceneRecursive(parent->owner_->scene_);
  } else {
    // The owner still carries the scene of its old parent, so it becomes a root of that scene.
    world.addRoot(*owner_);
  }
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
    // World scale 2 under a parent of scale 4 gives local 0.5. Where the parent's scale is 0 the
    // world value is stored as it is, avoiding a division by zero.
    localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
  }
  owner_->refreshActive(parent ? parent->owner_->activeInHierarchy() : world.sceneIsLive(owner_->scene_));
  return true;
}

}  // namespace eng
