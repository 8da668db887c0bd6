// PhysicsService: the World's physics. Owns the PhysicsWorld, keeps moving colliders on
// their transforms before each fixed step, and after it delivers trigger contacts as
// OnTriggerEnter/Stay/Exit hooks: to the live components of the tracking collider's object
// (the player) with the trigger volume, and to those of the volume's object with the tracker.
// Physics is the gameplay-facing query facade over the current world.
#pragma once
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

class PhysicsService : public WorldService, private TriggerListener {
 public:
  PhysicsService();
  ~PhysicsService() override;

  // The world's physics, added on first use.
  static PhysicsService& of(World& world);

  PhysicsWorld& physicsWorld() { return world_; }
  const PhysicsWorld& physicsWorld() const { return world_; }
  // The component that owns a collider, or nullptr.
  Collider* colliderOf(ColliderId id) const;

  void beforeFixedStep(World&) override;
  void fixedStep(World&) override;

  // Collider bookkeeping, for Collider itself.
  void attach(Collider& c);
  void detach(Collider& c);

 private:
  void onTriggerEnter(const TriggerContact& c) override;
  void onTriggerStay(const TriggerContact& c) override;
  void onTriggerExit(const TriggerContact& c) override;
  void deliver(const TriggerContact& c, void (Component::*hook)(Collider&));

  PhysicsWorld world_;
  std::unordered_map<std::uint64_t, Ref<Collider>> byUserData_;
  std::vector<Ref<Collider>> moving_;
  // Where each moving collider sits in moving_.
  std::unordered_map<const Collider*, std::size_t> movingIndex_;
  std::uint64_t nextUserData_ = 1;
  std::vector<Ref<Component>> scratch_;
};

struct PhysicsHit {
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0;
};

// Queries on the current world's physics.
struct Physics {
  static std::optional<PhysicsHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                           std::uint32_t layerMask = kAllLayers, bool hitTriggers = false);
  static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask = kAllLayers,
                                              bool hitTriggers = false);
};

}  // namespace eng
