// Collider components: put a collision shape of the PhysicsWorld on a GameObject.
// The shape exists from Awake to OnDestroy, takes part in queries while the component is
// enabled and its object active, and follows its transform at each fixed step (a `static`
// collider reads its pose once; call syncTransform() after moving one by hand).
// The collider's layer is its object's layer.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/ColliderId.h"
#include "engine/physics/ColliderSettings.h"

namespace eng {

class PhysicsService;

class Collider : public Component {
 public:
  bool isTrigger = false;
  bool isStatic = false;  // never moves: the pose is read when the shape is built
  Vector3 center;         // local offset, metres

  ColliderId id() const { return id_; }
  // World-space bounds (centre and extents) as the physics world sees them.
  Vector3 boundsCenter() const;
  Vector3 boundsSize() const;
  // Pushes the transform's current pose (and layer) to the physics world now.
  void syncTransform();
  // Rebuilds the shape after a size field changed in code.
  void rebuild();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Bind(TypeBuilder<Collider>& t);

 protected:
  virtual void describe(ColliderSettings& s) const = 0;
  PhysicsService* physics() const;
  ColliderId id_;
};

class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};  // full extents, metres, local
  static void Bind(TypeBuilder<BoxCollider>& t) { t.field("size", &BoxCollider::size, "full extents, metres"); }

 protected:
  void describe(ColliderSettings& s) const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // metres
  static void Bind(TypeBuilder<SphereCollider>& t) { t.field("radius", &SphereCollider::radius, "metres"); }

 protected:
  void describe(ColliderSettings& s) const override;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  // metres
  float height = 2.0f;  // metres end to end, along local Y
  static void Bind(TypeBuilder<CapsuleCollider>& t) {
    t.field("radius", &CapsuleCollider::radius, "metres").field("height", &CapsuleCollider::height, "metres, end to end");
  }

 protected:
  void describe(ColliderSettings& s) const override;
};

class MeshCollider : public Collider {
 public:
  std::vector<Vector3> vertices;  // local, metres
  std::vector<int> indices;       // three per triangle
  static void Bind(TypeBuilder<MeshCollider>& t) {
    t.field("vertices", &MeshCollider::vertices, "local positions, metres")
        .field("indices", &MeshCollider::indices, "three per triangle");
  }

 protected:
  void describe(ColliderSettings& s) const override;
};

// The world-space union of the bounds of the active colliders on `o` and its children that
// `keep` accepts; false (with lo and hi untouched) when there is none.
bool unionOfColliderBounds(const GameObject& o, const std::function<bool(const Collider&)>& keep, Vector3& lo,
                           Vector3& hi);

}  // namespace eng
