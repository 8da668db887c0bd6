// The two singleton patterns of the game.
//
// Scene singletons (GameManager, TaskManager, PoolManager, AudioManager, ActivityManager)
// register themselves at creation with RegisterSceneSingleton: the newcomer becomes the
// instance unless a live one is registered. A duplicate is not destroyed and the slot is never
// cleared; since a destroyed manager reads as none, the next scene's manager takes over.
//
// GenericSingletonClass<T> is the base of long-lived services: it survives scene loads, the
// first instance stays and later ones destroy their whole object at creation.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace Tamsel {

template <class T>
void RegisterSceneSingleton(eng::Ref<T>& slot, T* self) {
  if (!slot) slot = eng::Ref<T>(self);
}

template <class T>
class GenericSingletonClass : public eng::Component {
 public:
  // The live instance: the registered one, else the first T in the loaded scenes, else a
  // new object named after T with a T on it.
  static T* Instance() {
    if (T* t = instance_.get()) return t;
    eng::World* w = eng::World::current();
    if (!w) return nullptr;
    if (T* found = w->findObjectOfType<T>()) {
      instance_ = eng::Ref<T>(found);
      return found;
    }
    const eng::TypeDesc* td = eng::TypeRegistry::instance().of<T>();
    auto* obj = w->createObject(td ? td->name : "Singleton");
    T* made = obj->addComponent<T>();  // its Awake registers it
    if (!instance_) instance_ = eng::Ref<T>(made);
    return instance_.get();
  }

  // Deriving classes that override this call it first.
  void Awake() override {
    world().dontDestroyOnLoad(&gameObject());
    if (T* live = instance_.get(); live && live != static_cast<T*>(this)) {
      world().destroy(&gameObject());
      return;
    }
    instance_ = eng::Ref<T>(static_cast<T*>(this));
  }

 private:
  static inline eng::Ref<T> instance_;
};

}  // namespace Tamsel
