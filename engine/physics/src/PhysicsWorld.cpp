/*
 * Manages the colliders' lifetime and state in a slot table, and keeps their leaves in the AABB
 * tree up to date. An id pairs a slot index with a generation; setters and getters resolve it
 * through find(), so ids of removed colliders are refused even after their slot is reused. Pose
 * changes go through refresh(), which derives the geometry and then updates the leaf, while flags
 * and layers are only stored for queries to check. Removal also queues exits for open trigger
 * contacts.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "PhysicsWorldImpl.h"

namespace eng {

using physics::ColliderRecord;

namespace {

bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool positive(Vector3 v) { return v.x > 0 && v.y > 0 && v.z > 0; }
bool validScale(Vector3 s) { return finite(s) && s.x != 0 && s.y != 0 && s.z != 0; }

// Runs before a slot is taken, so a rejected collider leaves the world unchanged.
Status validate(const ColliderSettings& s) {
  if (s.layer >= kLayerCount) return Status::fail("collider layer " + std::to_string(s.layer) + " is above 31");
  // Mesh queries divide by the scale, so zero is refused. Negative components pass and mirror the
  // shape.
  if (!validScale(s.pose.scale)) return Status::fail("collider scale has a zero or non-finite component");
  if (!finite(s.pose.position) || !finite(s.center)) return Status::fail("collider position is not finite");
  switch (s.shape) {
    case ColliderShape::Box:
      if (!finite(s.halfExtents) || !positive(s.halfExtents))
        return Status::fail("box collider needs positive half extents");
      break;
    case ColliderShape::Sphere:
      // Written as a negated comparison so that NaN fails too; the second test catches infinity.
      if (!(s.radius > 0) || !std::isfinite(s.radius)) return Status::fail("sphere collider needs a positive radius");
      break;
    case ColliderShape::Capsule:
      if (!(s.radius > 0) || !std::isfinite(s.radius) || !(s.height >= 0) || !std::isfinite(s.height))
        return Status::fail("capsule collider needs a positive radius and a non-negative height");
      break;
    case ColliderShape::Mesh: {
      // Together with the range check below, this guarantees at least one vertex, which
      // MeshShape's constructor reads without checking.
      if (s.indices.empty() || s.indices.size() % 3 != 0)
        return Status::fail("mesh collider needs indices in threes, at least one triangle");
      for (uint32_t i : s.indices)
        if (i >= s.vertices.size()) return Status::fail("mesh collider index " + std::to_string(i) + " is out of range");
      for (Vector3 v : s.vertices)
        if (!finite(v)) return Status::fail("mesh collider vertex is not finite");
      break;
    }
  }
  return Status::ok();
}

btDbvtVolume paddedVolume(const ColliderRecord& c, float pad) {
  btVector3 p(pad, pad, pad);
  return btDbvtVolume::FromMM(btVector3(c.aabbMin.x, c.aabbMin.y, c.aabbMin.z) - p,
                              btVector3(c.aabbMax.x, c.aabbMax.y, c.aabbMax.z) + p);
}

// The frame's axes come from rotating unit vectors, and the overlap tests need them to stay unit
// length.
ColliderPose normalisedPose(ColliderPose p) {
  p.rotation = p.rotation.normalized();
  return p;
}

}  // namespace

PhysicsWorld::Impl::Impl() = default;
PhysicsWorld::Impl::~Impl() = default;

// Geometry comes first, since the leaf's volume is built from the new bounds. A new leaf is
// inserted without its slot index; createCollider() fills that in.
void PhysicsWorld::Impl::refresh(ColliderRecord& c, bool moved) {
  c.updateGeometry();
  btDbvtVolume v = paddedVolume(c, kLeafPad);
  if (!c.leaf) {
    c.leaf = tree.insert(v, nullptr);
    ++treeEdits;
    return;
  }
  if (moved) {
    // Reinserts only when the new bounds leave the padded leaf.
    tree.update(c.leaf, v, kMovePad);
  } else {
    tree.update(c.leaf, v);
  }
}

// Keeps trackers sorted by serial, not slot index, because slots are reused: a collider created
// last may sit in slot 0 yet belongs at the end. An index already present is not inserted again.
void PhysicsWorld::Impl::addTracker(uint32_t index) {
  uint64_t serial = slots[index].serial;
  auto it = std::lower_bound(trackers.begin(), trackers.end(), serial,
                             [&](uint32_t i, uint64_t s) { return slots[i].serial < s; });
  if (it == trackers.end() || *it != index) trackers.insert(it, index);
}

void PhysicsWorld::Impl::dropTracker(uint32_t index) {
  trackers.erase(std::remove(trackers.begin(), trackers.end(), index), trackers.end());
}

// Moves each contact that involves id, on either side, to removedExits. Copying comes before
// erasing, and the erase keeps the remaining contacts in their sorted order.
void PhysicsWorld::Impl::queueExitsFor(ColliderId id) {
  auto gone = [&](const Contact& c) { return c.info.tracker == id || c.info.trigger == id; };
  for (const Contact& c : contacts)
    if (gone(c)) removedExits.push_back(c.info);
  contacts.erase(std::remove_if(contacts.begin(), contacts.end(), gone), contacts.end());
}

// Serials are unique among colliders, so the order does not depend on the tree's layout. Earlier
// contents of out are discarded.
std::size_t PhysicsWorld::Impl::emitFound(std::vector<ColliderId>& out) const {
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  out.clear();
  for (const auto& f : found) out.push_back(f.second);
  return out.size();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

Result<ColliderId> PhysicsWorld::createCollider(const ColliderSettings& s) {
  if (Status st = validate(s); !st) return st;
  uint32_t index;
  // Reuses the slot freed last. Its generation was already advanced on removal, so old ids stay
  // invalid.
  if (!impl_->freeSlots.empty()) {
    index = impl_->freeSlots.back();
    impl_->freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(impl_->slots.size());
    impl_->slots.emplace_back();
  }
  // Taken after the table has grown. A later createCollider() may move the records, so such
  // references must not be kept across calls.
  ColliderRecord& c = impl_->slots[index];
  c.alive = true;
  c.serial = impl_->nextSerial++;
  c.shape = s.shape;
  c.halfExtents = s.halfExtents;
  c.radius = s.radius;
  c.height = s.height;
  c.center = s.center;
  c.pose = normalisedPose(s.pose);
  c.layer = s.layer;
  c.triggerMask = s.triggerMask;
  c.enabled = s.enabled;
  c.isTrigger = s.isTrigger;
  c.tracksTriggers = s.tracksTriggers;
  c.userData = s.userData;
  // Has to exist before refresh(), which reads the mesh's bounds.
  if (s.shape == ColliderShape::Mesh) c.mesh = std::make_unique<physics::MeshShape>(s.vertices, s.indices);
  impl_->refresh(c, false);
  // Stores the index rather than a pointer, since growing the table moves the records.
  c.leaf->data = reinterpret_cast<void*>(static_cast<uintptr_t>(index));
  if (c.tracksTriggers) impl_->addTracker(index);
  ++impl_->liveCount;
  // Also here, not only before queries: a scene of 100,000 colliders inserted one after the
  // other would otherwise grow the tree deep enough to make each insertion linear. Rebuilt
  // each time it has doubled, the load stays n log n.
  if (impl_->treeEdits >= 64 && impl_->treeEdits * 2 >= impl_->liveCount) impl_->maintainTree();
  return c.id(index);
}

bool PhysicsWorld::removeCollider(ColliderId id) {
  ColliderRecord* c = impl_->find(id);
  if (!c) return false;
  impl_->queueExitsFor(id);
  if (c->tracksTriggers) impl_->dropTracker(id.index);
  impl_->tree.remove(c->leaf);
  ++impl_->treeEdits;
  c->leaf = nullptr;
  // The slot stays in the table, so the mesh is released now rather than when the slot is next
  // used.
  c->mesh.reset();
  c->alive = false;
  // Invalidates the ids handed out so far. On wrap-around 0 is skipped, so no live collider has
  // generation 0.
  if (++c->generation == 0) c->generation = 1;
  impl_->freeSlots.push_back(id.index);
  --impl_->liveCount;
  return true;
}

bool PhysicsWorld::isValid(ColliderId id) const { return impl_->find(id) != nullptr; }
std::size_t PhysicsWorld::colliderCount() const { return impl_->liveCount; }

bool PhysicsWorld::setPose(ColliderId id, const ColliderPose& pose) {
  ColliderRecord* c = impl_->find(id);
  if (!c) return false;
  assert(validScale(pose.scale) && "collider scale needs non-zero finite components");
  c->pose = normalisedPose(pose);
  impl_->refresh(*c, true);
  return true;
}

bool PhysicsWorld::setPosition(ColliderId id, Vector3 position) {
  ColliderRecord* c = impl_->find(id);
  if (!c) return false;
  c->pose.position = position;
  impl_->refresh(*c, true);
  return true;
}

bool PhysicsWorld::setRotation(ColliderId id, Quaternion rotation) {
  ColliderRecord* c = impl_->find(id);
  if (!c) return false;
  c->pose.rotation = rotation.normalized();
  impl_->refresh(*c, true);
  return true;
}

// The leaf stays in the tree and passes() filters disabled colliders out, so toggling costs no
// tree edit.
bool PhysicsWorld::setEnabled(ColliderId id, bool enabled) {
  ColliderRecord* c = impl_->find(id);
  if (!c) return false;
  c->enabled = enabled;
  return true;
}

bool PhysicsWorld::setTrigger(ColliderId id, bool isTrigger) {
  ColliderRecord* c = impl_->find(id);
  if (!c) return false;
  c->isTrigger = isTrigger;
  return true;
}

bool PhysicsWorld::setTracksTriggers(ColliderId id, bool tracks) {
  ColliderRecord* c = impl_->find(id);
  if (!c) return false;
  // Only a real change touches the tracker list, which keeps it in step with the flag.
  if (tracks && !c->tracksTriggers) impl_->addTracker(id.index);
  if (!tracks && c->tracksTriggers) impl_->dropTracker(id.index);
  c->tracksTriggers = tracks;
  return true;
}

bool PhysicsWorld::setLayer(ColliderId id, uint32_t layer) {
  assert(layer < kLayerCount && "collider layers are 0..31");
  ColliderRecord* c = impl_->find(id);
  // Layers of 32 and up are refused where asserts are compiled out, because passes() shifts the
  // mask by this value.
  if (!c || layer >= kLayerCount) return false;
  c->layer = layer;
  return true;
}

bool PhysicsWorld::setUserData(ColliderId id, uint64_t userData) {
  ColliderRecord* c = impl_->find(id);
  if (!c) return false;
  c->userData = userData;
  return true;
}

// Getters answer a stale id with a default, such as layer 0 or user data 0, which a live collider
// may also have; isValid() tells them apart.
ColliderPose PhysicsWorld::pose(ColliderId id) const {
  const ColliderRecord* c = impl_->find(id);
  return c ? c->pose : ColliderPose{};
}
ColliderShape PhysicsWorld::shape(ColliderId id) const {
  const ColliderRecord* c = impl_->find(id);
  return c ? c->shape : ColliderShape::Box;
}
bool PhysicsWorld::isEnabled(ColliderId id) const {
  const ColliderRecord* c = impl_->find(id);
  return c && c->enabled;
}
bool PhysicsWorld::isTrigger(ColliderId id) const {
  const ColliderRecord* c = impl_->find(id);
  return c && c->isTrigger;
}
bool PhysicsWorld::tracksTriggers(ColliderId id) const {
  const ColliderRecord* c = impl_->find(id);
  return c && c->tracksTriggers;
}
uint32_t PhysicsWorld::layer(ColliderId id) const {
  const ColliderRecord* c = impl_->find(id);
  return c ? c->layer : 0;
}
uint64_t PhysicsWorld::userData(ColliderId id) const {
  const ColliderRecord* c = impl_->find(id);
  return c ? c->userData : 0;
}
// Returns the exact bounds, without the padding of the tree leaf.
ColliderBounds PhysicsWorld::bounds(ColliderId id) const {
  const ColliderRecord* c = impl_->find(id);
  return c ? ColliderBounds{c->aabbMin, c->aabbMax} : ColliderBounds{};
}

// The listener is not owned; pass null before it is destroyed, as PhysicsService does.
void PhysicsWorld::setTriggerListener(TriggerListener* listener) { impl_->listener = listener; }

}  // namespace eng
