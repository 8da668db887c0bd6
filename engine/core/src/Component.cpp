/*
 * Passes a component's enabled state, routines and delayed calls on to the World, giving the
 * component itself as owner or target. The world is reached through owner_, which
 * GameObject::addComponent fills in only after construction, so a component's constructor must not
 * make these calls.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes; GameObject::refreshActive reads it when the
  // object activates and makes the component live then. The live_ tests below keep one component
  // from entering or leaving the live state twice.
  if (!owner_->activeInHierarchy() || isPendingDestroy()) return;
  if (enabled && !live_) world().componentBecameLive(*this);
  else if (!enabled && live_) world().componentLeftLive(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

RoutineHandle Component::startRoutine(Routine routine) {
  if (!isActiveAndEnabled() || isPendingDestroy()) {
    Log::warning("Coroutine couldn't be started because the game object '" + owner_->name() + "' is inactive!");
    return {};
  }
  return world().startRoutine(std::move(routine), this);
}

void Component::stopRoutine(RoutineHandle handle) { world().stopRoutine(handle); }
void Component::stopAllRoutines() { world().stopRoutinesOf(this); }

// A single call takes the repeating path with -1 as its repeat, so the name lookup and its warning
// exist once.
void Component::invoke(std::string_view method, float delaySeconds) { invokeRepeating(method, delaySeconds, -1); }

void Component::invokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
  // The name is looked up at scheduling time, so an unknown one is logged here and nothing is
  // queued.
  const MethodDesc* m = type_->findMethod(method);
  if (!m) {
    Log::warning("Trying to Invoke method: " + type_->name + "." + std::string(method) + " couldn't be called.");
    return;
  }
  world().invoke(*this, *m, delaySeconds, repeatSeconds);
}

void Component::invokeMethod(const MethodDesc& method, float delaySeconds, float repeatSeconds) {
  world().invoke(*this, method, delaySeconds, repeatSeconds);
}

void Component::cancelInvoke(std::string_view method) { world().cancelInvoke(*this, method); }
void Component::cancelInvoke() { world().cancelInvoke(*this, {}); }
bool Component::isInvoking(std::string_view method) const { return world().isInvoking(*this, method); }

}  // namespace eng
