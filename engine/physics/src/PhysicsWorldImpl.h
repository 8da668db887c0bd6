// PhysicsWorld::Impl: the slot table of colliders, the Bullet dynamic AABB tree (btDbvt)
// that culls every query, the trigger-contact state, and the scratch buffers the queries
// reuse so the hot paths allocate nothing. Shared by the PhysicsWorld*.cpp files only.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include "engine/physics/PhysicsWorld.h"
#include "ColliderRecord.h"

namespace eng {

struct PhysicsWorld::Impl {
  // Tree leaves are padded so float rounding of a box's bounds never culls an exact hit.
  static constexpr float kLeafPad = 1e-4f;
  // Moving colliders get this much slack (metres) so small moves keep their leaf.
  static constexpr float kMovePad = 0.05f;
  // Subtrees at most this many leaves are built bottom-up in a rebuild.
  static constexpr int kTopDownBottomUpThreshold = 128;

  std::vector<physics::ColliderRecord> slots;
  std::vector<uint32_t> freeSlots;
  std::size_t liveCount = 0;
  uint64_t nextSerial = 1;
  mutable btDbvt tree;
  // Inserts and removals since the tree was last rebuilt top-down. Incremental insertion
  // leaves a loose tree; a rebuild once enough of it is new keeps queries tight.
  mutable std::size_t treeEdits = 0;

  // Trigger contacts, sorted by (tracker serial, trigger serial).
  struct Contact {
    TriggerContact info;
    uint64_t trackerSerial = 0, triggerSerial = 0;
    bool operator<(const Contact& o) const {
      return trackerSerial != o.trackerSerial ? trackerSerial < o.trackerSerial
                                              : triggerSerial < o.triggerSerial;
    }
  };
  enum class EventKind : uint8_t { Enter, Stay, Exit };
  std::vector<uint32_t> trackers;  // slot indices, by serial
  std::vector<Contact> contacts, nextContacts;
  std::vector<TriggerContact> removedExits;  // queued by removals, reported first on step()
  std::vector<std::pair<EventKind, TriggerContact>> events;
  TriggerListener* listener = nullptr;
  bool dispatching = false;

  // Query scratch.
  mutable std::vector<const btDbvtNode*> stack;
  mutable std::vector<std::pair<const btDbvtNode*, float>> rayStack;
  mutable std::vector<std::pair<uint64_t, ColliderId>> found;
  mutable std::vector<std::pair<uint64_t, Penetration>> foundPenetrations;
  mutable btCollisionObject sweepTarget;

  Impl();
  ~Impl();

  physics::ColliderRecord* find(ColliderId id) {
    if (id.index >= slots.size()) return nullptr;
    auto& r = slots[id.index];
    return r.alive && r.generation == id.generation ? &r : nullptr;
  }
  const physics::ColliderRecord* find(ColliderId id) const {
    return const_cast<Impl*>(this)->find(id);
  }

  static bool passes(const physics::ColliderRecord& c, uint32_t index, const QueryFilter& f) {
    return c.enabled && ((f.layerMask >> c.layer) & 1u) != 0 &&
           (!c.isTrigger || f.triggers == TriggerQuery::Collide) &&
           !(f.ignore.index == index && f.ignore.generation == c.generation);
  }
  static uint32_t leafIndex(const btDbvtNode* n) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(n->data));
  }

  // Rebuilds the tree when a quarter of its leaves came or went since the last rebuild.
  void maintainTree() const {
    if (treeEdits >= 8 && treeEdits * 4 >= liveCount) {
      tree.optimizeTopDown(kTopDownBottomUpThreshold);
      treeEdits = 0;
    }
  }
  // Re-derives geometry after a pose or shape change and moves the tree leaf if needed.
  void refresh(physics::ColliderRecord& c, bool moved);
  void addTracker(uint32_t index);
  void dropTracker(uint32_t index);
  void queueExitsFor(ColliderId id);

  // Calls leaf(index) for every collider whose padded bounds overlap [lo, hi].
  template <class LeafFn>
  void forEachInBox(Vector3 lo, Vector3 hi, LeafFn&& leaf) const;
  // Same, pruning subtrees by the sphere (centre, radius).
  template <class LeafFn>
  void forEachNearPoint(Vector3 c, float r, LeafFn&& leaf) const;
  // First hit of `cast` (upright) moved from-to; castExtent is its bounds' half size.
  std::optional<SweepHit> sweep(const btConvexShape& cast, Vector3 from, Vector3 to, Vector3 castExtent,
                                const QueryFilter& filter) const;
  // Sorts `found` by creation order into `out`.
  std::size_t emitFound(std::vector<ColliderId>& out) const;
};

namespace physics {

inline bool boxTouchesBox(const btDbvtVolume& v, Vector3 lo, Vector3 hi) {
  const btVector3 &mi = v.Mins(), &mx = v.Maxs();
  return mi.x() <= hi.x && mx.x() >= lo.x && mi.y() <= hi.y && mx.y() >= lo.y && mi.z() <= hi.z &&
         mx.z() >= lo.z;
}

inline float boxPointDist2(const btDbvtVolume& v, Vector3 p) {
  const btVector3 &mi = v.Mins(), &mx = v.Maxs();
  float d2 = 0;
  for (int i = 0; i < 3; ++i) {
    float x = component(p, i);
    float e = x < mi[i] ? mi[i] - x : (x > mx[i] ? x - mx[i] : 0.0f);
    d2 += e * e;
  }
  return d2;
}

}  // namespace physics

template <class LeafFn>
void PhysicsWorld::Impl::forEachInBox(Vector3 lo, Vector3 hi, LeafFn&& leaf) const {
  if (!tree.m_root) return;
  stack.clear();
  stack.push_back(tree.m_root);
  while (!stack.empty()) {
    const btDbvtNode* n = stack.back();
    stack.pop_back();
    if (!physics::boxTouchesBox(n->volume, lo, hi)) continue;
    if (n->isinternal()) {
      stack.push_back(n->childs[0]);
      stack.push_back(n->childs[1]);
    } else {
      leaf(leafIndex(n));
    }
  }
}

template <class LeafFn>
void PhysicsWorld::Impl::forEachNearPoint(Vector3 c, float r, LeafFn&& leaf) const {
  if (!tree.m_root) return;
  float r2 = r * r;
  stack.clear();
  stack.push_back(tree.m_root);
  while (!stack.empty()) {
    const btDbvtNode* n = stack.back();
    stack.pop_back();
    if (physics::boxPointDist2(n->volume, c) > r2) continue;
    if (n->isinternal()) {
      stack.push_back(n->childs[0]);
      stack.push_back(n->childs[1]);
    } else {
      leaf(leafIndex(n));
    }
  }
}

}  // namespace eng
