/*
 * Keeps the handles of a door's running tween and of its pending collider call, so that a new move
 * can cancel both and an old one cannot enable the collider halfway through it.
 */
#include "game/doors/DoorMotion.h"

#include "game/core/Tweens.h"

namespace {
void enable(const eng::Ref<eng::Collider>& collider) {
  if (auto* c = collider.get()) c->setEnabled(true);
}
}  // namespace

// Must come before the new tween is handed over, since it kills whatever handles are stored. A
// null collider is allowed.
void DoorMotion::begin(eng::World& world, eng::Collider* collider) {
  auto& tw = Tamsel::Tweens(world);
  tw.kill(tween_);
  tw.kill(colliderCall_);
  tween_ = {};
  colliderCall_ = {};
  if (collider) collider->setEnabled(false);
}

void DoorMotion::colliderOnComplete(eng::Tween tween, eng::Ref<eng::Collider> collider) {
  tween.onComplete([collider] { enable(collider); });
  tween_ = tween;
}

// Here the collider's return depends on the delayed call alone, not on the tween finishing.
void DoorMotion::colliderAfterRealtime(eng::World& world, eng::Tween tween, float seconds,
                                       eng::Ref<eng::Collider> collider) {
  tween_ = tween;
  colliderCall_ = Tamsel::Tweens(world).delayedCall(seconds, [collider] { enable(collider); }).realTime();
}
