/*
 * Builds components and keeps each object's effective active state, which is its own flag combined
 * with its parent's. A component gets Awake() once, when it is added to an active object or when
 * its object first becomes active, and goes live after that only if enabled. Hooks run in the
 * middle of these steps and may change the same object, so state is read again after each hook.
 */
#include "engine/core/GameObject.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace eng {

GameObject::GameObject(World& world, std::string name) : world_(&world), transform_(*this) {
  name_ = std::move(name);
}

GameObject::~GameObject() = default;

std::string GameObject::path() const {
  std::string p = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
  return p;
}

const TypeDesc& GameObject::requireType(const std::type_info& t) {
  for (auto* d : TypeRegistry::instance().all())
    if (d->cppType == t) return *d;
  Log::error(std::string("component type not registered: ") + t.name());
  assert(false && "component type not registered");
  std::abort();
}

Component* GameObject::addComponent(const TypeDesc& type) {
  if (!type.create) {
    Log::error("cannot add abstract component type " + type.name + " to " + path());
    return nullptr;
  }
  auto c = type.create();
  Component* raw = c.get();
  // Owner, type and list entry are set before Awake(), because the hook may already call
  // transform(), world() or getComponent().
  raw->owner_ = this;
  raw->type_ = &type;
  raw->callbacks_ = type.callbacks;
  components_.push_back(std::move(c));
  if (activeInHierarchy_) {
    raw->awoken_ = true;
    raw->Awake();
    // Awake() may have disabled or destroyed the component or deactivated the object, and then it
    // must not go live.
    if (raw->enabled_ && activeInHierarchy_ && !raw->isPendingDestroy()) world_->componentBecameLive(*raw);
  }
  return raw;
}

Component* GameObject::getComponent(std::string_view typeName) const {
  for (auto& c : components_)
    if (!c->isPendingDestroy() && c->type().name == typeName) return c.get();
  // An exact type name wins over a derived type, even if the derived component was added earlier;
  // only this second pass accepts subclasses.
  for (auto& c : components_)
    if (!c->isPendingDestroy()) {
      auto* td = TypeRegistry::instance().find(typeName);
      if (td && c->type().isA(*td)) return c.get();
    }
  return nullptr;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const Transform* p = transform_.parent();
  // A root has no parent to ask, so its scene decides: in a scene still being prepared,
  // setActive(true) only records the flag.
  refreshActive(p ? p->gameObject().activeInHierarchy() : world_->sceneIsLive(scene_));
}

void GameObject::setSceneRecursive(SceneId scene) {
  scene_ = scene;
  for (auto* c : transform_.children()) c->gameObject().setSceneRecursive(scene);
}

// Returning when nothing changes also ends the walk down. For example, activating a child under an
// inactive parent gives false && true = false, so no hook runs until the parent activates.
void GameObject::refreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Index loops: hooks may add components or children while we walk.
  if (now) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->isPendingDestroy()) continue;
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      if (!activeInHierarchy_) return;  // Awake deactivated us; the inner call cleaned up
      if (c->enabled_ && !c->live_ && !c->isPendingDestroy()) world_->componentBecameLive(*c);
    }
  } else {
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->live_) world_->componentLeftLive(*c);
    }
  }
  auto children = transform_.children();
  for (auto* ch : children) ch->gameObject().refreshActive(activeInHierarchy_);
}

}  // namespace eng
