// Component: a piece of behaviour or data on a GameObject, with the lifecycle hooks the
// World calls. The World's documented order (World.h) says when each hook runs.
// Components are created by GameObject::addComponent or by the scene loader, owned by their
// GameObject, and destroyed through World::destroy; never delete one yourself.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class GameObject;
class Transform;
class World;
class Collider;
struct TypeDesc;
struct MethodDesc;

// Which per-step hooks a component type overrides; the World only walks those lists.
enum CallbackBits : std::uint8_t {
  kCbFixedUpdate = 1,
  kCbUpdate = 2,
  kCbLateUpdate = 4,
};

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  // False only for a component used as plain data, never added to an object.
  bool hasGameObject() const { return owner_ != nullptr; }
  Transform& transform() const;
  World& world() const;
  const TypeDesc& type() const { return *type_; }

  // A disabled component gets no per-step hooks, no trigger hooks and no routines.
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* getComponent() const;

  // Routines. A routine runs at once until its first wait. It stops when this component is
  // disabled, its object deactivated, or the component destroyed.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();

  // Delayed calls of a scene-callable method of this component's type, in game time,
  // cancelled when the component is destroyed. C++ names the method by member pointer, so a
  // misspelt one fails to compile: invoke(&Door::Close, 2). The forms by name serve scene data
  // and the driver; an unknown name logs a warning and does nothing.
  template <class T>
  void invoke(void (T::*method)(), float delaySeconds);
  template <class T>
  void cancelInvoke(void (T::*method)());
  void invoke(std::string_view method, float delaySeconds);
  void invokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
  void cancelInvoke(std::string_view method);
  void cancelInvoke();
  bool isInvoking(std::string_view method) const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  // Trigger hooks, fed by the physics step for the player's collider against trigger volumes.
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}

 private:
  friend class GameObject;
  friend class World;

  void invokeMethod(const MethodDesc& method, float delaySeconds, float repeatSeconds);

  GameObject* owner_ = nullptr;
  const TypeDesc* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable has run and OnDisable has not
  std::uint8_t callbacks_ = 0;
  int listIndex_[3] = {-1, -1, -1};  // position in the World's step lists
};

}  // namespace eng
