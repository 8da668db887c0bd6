/*
 * Connects the physics world to components and drives it each fixed step. attach() stores a fresh
 * key in the collider's record and maps it to the component, which is how query results and
 * trigger contacts find their way back. Non-static colliders also enter moving_, with movingIndex_
 * holding each one's position there; the two must change together. beforeFixedStep() pushes their
 * poses, fixedStep() steps the world, and deliver() turns contacts into component hooks.
 */
#include "engine/physics/PhysicsService.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace eng {

// The world keeps this raw pointer, so the destructor has to clear it.
PhysicsService::PhysicsService() { world_.setTriggerListener(this); }
PhysicsService::~PhysicsService() { world_.setTriggerListener(nullptr); }

PhysicsService& PhysicsService::of(World& world) {
  if (auto* s = world.service<PhysicsService>()) return *s;
  return world.addService(std::make_unique<PhysicsService>());
}

void PhysicsService::attach(Collider& c) {
  // Keys count up rather than being reused, so a key held from a detached collider does not lead
  // to a newer one.
  std::uint64_t key = nextUserData_++;
  world_.setUserData(c.id(), key);
  byUserData_[key] = Ref<Collider>(&c);
  // The index is the size before the push. A failed emplace means the collider is already listed,
  // so it is not added twice.
  if (!c.isStatic && movingIndex_.emplace(&c, moving_.size()).second) moving_.push_back(Ref<Collider>(&c));
}

void PhysicsService::detach(Collider& c) {
  // The key has to be read before removal, since a stale id yields 0.
  byUserData_.erase(world_.userData(c.id()));
  world_.removeCollider(c.id());
  // Swap-remove through the index: a scene unload detaches every collider, and a search
  // per detach made that quadratic. The order of moving_ does not matter.
  auto it = movingIndex_.find(&c);
  if (it == movingIndex_.end()) return;
  const std::size_t i = it->second;
  movingIndex_.erase(it);
  // With A, B, C, D and B leaving, D moves into slot 1, its index becomes 1 and the tail is
  // popped. The last entry needs only the pop.
  if (i + 1 != moving_.size()) {
    moving_[i] = std::move(moving_.back());
    // The moved reference may have lost its collider, in which case there is no index to update.
    if (auto* moved = moving_[i].get()) movingIndex_[moved] = i;
  }
  moving_.pop_back();
}

Collider* PhysicsService::colliderOf(ColliderId id) const {
  if (!world_.isValid(id)) return nullptr;
  auto it = byUserData_.find(world_.userData(id));
  return it == byUserData_.end() ? nullptr : it->second.get();
}

void PhysicsService::beforeFixedStep(World&) {
  for (auto& r : moving_)
    if (auto* c = r.get(); c && c->isActiveAndEnabled()) c->syncTransform();
}

void PhysicsService::fixedStep(World&) { world_.step(); }

// Resolves both keys, then calls the hook on the tracker's object with the trigger as argument,
// and on the trigger's object with the tracker.
void PhysicsService::deliver(const TriggerContact& contact, void (Component::*hook)(Collider&)) {
  auto find = [&](std::uint64_t key) -> Collider* {
    auto it = byUserData_.find(key);
    return it == byUserData_.end() ? nullptr : it->second.get();
  };
  Collider* tracker = find(contact.trackerUserData);
  Collider* trigger = find(contact.triggerUserData);
  if (!tracker || !trigger) return;  // one side is gone: nobody left to tell
  // A hook may destroy either collider, so from here on they are looked up again through these
  // references.
  Ref<Collider> trackerRef(tracker), triggerRef(trigger);
  auto callAll = [&](GameObject& on, Ref<Collider>& other) {
    // Snapshot: a hook may add or destroy components.
    std::vector<Ref<Component>> targets;
    for (auto& c : on.components())
      if (c->isActiveAndEnabled()) targets.push_back(Ref<Component>(c.get()));
    for (auto& t : targets) {
      // Checked before each call, because an earlier hook may have destroyed or disabled this
      // component, or destroyed the other collider.
      Component* c = t.get();
      Collider* o = other.get();
      if (c && o && c->isActiveAndEnabled()) (c->*hook)(*o);
    }
  };
  callAll(tracker->gameObject(), triggerRef);
  if (auto* t = triggerRef.get()) callAll(t->gameObject(), trackerRef);
}

void PhysicsService::onTriggerEnter(const TriggerContact& c) { deliver(c, &Component::OnTriggerEnter); }
void PhysicsService::onTriggerStay(const TriggerContact& c) { deliver(c, &Component::OnTriggerStay); }
void PhysicsService::onTriggerExit(const TriggerContact& c) { deliver(c, &Component::OnTriggerExit); }

std::optional<PhysicsHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t mask,
                                           bool hitTriggers) {
  World* w = World::current();
  if (!w) return std::nullopt;
  auto& ps = PhysicsService::of(*w);
  auto hit = ps.physicsWorld().raycast(origin, direction, maxDistance,
                                       QueryFilter(mask, hitTriggers ? TriggerQuery::Collide : TriggerQuery::Ignore));
  if (!hit) return std::nullopt;
  // The hit is returned even when no component belongs to the collider, so its pointer may be
  // null; OverlapSphere() drops such entries instead.
  return PhysicsHit{ps.colliderOf(hit->collider), hit->point, hit->normal, hit->distance};
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, std::uint32_t mask, bool hitTriggers) {
  std::vector<Collider*> out;
  World* w = World::current();
  if (!w) return out;
  auto& ps = PhysicsService::of(*w);
  std::vector<ColliderId> ids;
  ps.physicsWorld().overlapSphere(center, radius, ids,
                                  QueryFilter(mask, hitTriggers ? TriggerQuery::Collide : TriggerQuery::Ignore));
  for (auto id : ids)
    if (auto* c = ps.colliderOf(id)) out.push_back(c);
  return out;
}

}  // namespace eng
