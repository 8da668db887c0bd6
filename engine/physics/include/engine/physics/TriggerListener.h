// TriggerListener: receives the trigger contacts PhysicsWorld::step() finds for the
// colliders marked tracksTriggers. Implemented by the component layer; called on the
// thread that calls step().
#pragma once
#include <cstdint>

#include "engine/physics/ColliderId.h"

namespace eng {

struct TriggerContact {
  ColliderId tracker;          // the collider with tracksTriggers
  ColliderId trigger;          // the trigger volume it overlaps
  uint64_t trackerUserData = 0;  // userData as of the last step both were alive,
  uint64_t triggerUserData = 0;  // so exits of removed colliders still say whose they were
};

class TriggerListener {
 public:
  virtual ~TriggerListener() = default;
  // Once, on the first step the pair overlaps (followed by onTriggerStay that step).
  virtual void onTriggerEnter(const TriggerContact& contact) { (void)contact; }
  // Every step while the pair overlaps, the entering step included.
  virtual void onTriggerStay(const TriggerContact& contact) { (void)contact; }
  // Once, on the first step the pair no longer overlaps: moved apart, or either side was
  // disabled, removed, stopped being a trigger or tracker, or left the tracker's mask.
  // Removed colliders' ids are already stale here.
  virtual void onTriggerExit(const TriggerContact& contact) { (void)contact; }
};

}  // namespace eng
