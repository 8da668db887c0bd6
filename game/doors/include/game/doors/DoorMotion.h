// DoorMotion: the one motion a door, drawer or cabinet door runs at a time, with the collider
// that stays off while it runs (the only guard against a second action mid-motion). Starting
// a motion replaces the running one, including its pending collider switch, so an earlier
// motion never turns the collider back on in the middle of a later one.
#pragma once
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

class DoorMotion {
 public:
  // Stops the running motion (without completing it) and switches `collider` off.
  void begin(eng::World& world, eng::Collider* collider);
  // Keeps `tween` as the running motion; `collider` comes back on when it completes.
  void colliderOnComplete(eng::Tween tween, eng::Ref<eng::Collider> collider);
  // Keeps `tween` as the running motion and brings `collider` back `seconds` after now,
  // counted in real time (unaffected by the time scale), whether or not the tween has ended.
  void colliderAfterRealtime(eng::World& world, eng::Tween tween, float seconds, eng::Ref<eng::Collider> collider);

 private:
  eng::TweenHandle tween_;
  eng::TweenHandle colliderCall_;
};
