// Transform: an object's place in the hierarchy and its local pose. World values are
// composed from the parents on request. Owned by its GameObject, never held across frames
// by anyone else: hold a Ref<GameObject> and ask it for its transform.
#pragma once
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const { return parent_; }
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int i) const { return children_.at(static_cast<std::size_t>(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  // Index among the parent's children (or among the scene roots' order for a root).
  int siblingIndex() const;
  // Finds a descendant by a '/'-separated path of names, e.g. "Arm/Hand".
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform& ancestor) const;

  // Re-parents under `parent` (nullptr: the scene root). With worldPositionStays the world
  // pose is kept and the local pose recomputed; otherwise the local pose is kept.
  // Refused (returns false) when `parent` is this transform or one of its descendants.
  bool setParent(Transform* parent, bool worldPositionStays = true);

  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void setLocalPosition(Vector3 p) { localPosition_ = p; }
  void setLocalRotation(Quaternion q) { localRotation_ = q.normalized(); }
  void setLocalScale(Vector3 s) { localScale_ = s; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vector3 degrees) { localRotation_ = Quaternion::euler(degrees); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void setPosition(Vector3 p);
  void setRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::euler(degrees)); }
  void setPositionAndRotation(Vector3 p, Quaternion q) {
    setPosition(p);
    setRotation(q);
  }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  // Turns so that forward points at `target` (world space).
  void lookAt(Vector3 target, Vector3 worldUp = Vector3::up());
  void translate(Vector3 delta) { setPosition(position() + delta); }
  void rotate(Vector3 eulerDegrees) { localRotation_ = (localRotation_ * Quaternion::euler(eulerDegrees)).normalized(); }

  Vector3 transformPoint(Vector3 local) const;
  Vector3 inverseTransformPoint(Vector3 world) const;
  Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 inverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }

 private:
  friend class GameObject;
  friend class World;
  void detachFromParent();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
};

}  // namespace eng
