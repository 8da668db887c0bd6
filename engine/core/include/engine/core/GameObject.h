// GameObject: a named scene object with an active flag, a layer, a Transform and components.
// Created by World::createObject or the scene loader; destroyed with World::destroy (at the
// end of the frame, with its children and components). Hold it through Ref<GameObject>.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class World;
struct TypeDesc;

// Identifies a loaded scene; 0 is none.
struct SceneId {
  int value = 0;
  bool operator==(const SceneId&) const = default;
  explicit operator bool() const { return value != 0; }
};

class GameObject final : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  World& world() const { return *world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating runs Awake (first time) and OnEnable for the components that become active;
  // deactivating runs OnDisable and stops their routines.
  void setActive(bool active);

  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  SceneId scene() const { return scene_; }
  // "Root/Child/This", from the scene root.
  std::string path() const;

  template <class T>
  T* addComponent() {
    return static_cast<T*>(addComponent(typeOf<T>()));
  }
  // Adds a component of a registered type; Awake and OnEnable run at once if the object is
  // active. Returns nullptr (with a log error) for an abstract type.
  Component* addComponent(const TypeDesc& type);

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (!c->isPendingDestroy())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void getComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // Depth first, this object first. Inactive objects are skipped unless asked for.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* ch : transform_.children())
      if (auto* t = ch->gameObject().template getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    getComponents(out);
    for (auto* ch : transform_.children()) ch->gameObject().getComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->gameObject().template getComponent<T>()) return c;
    return nullptr;
  }
  Component* getComponent(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  friend class SceneManager;
  template <class T>
  static const TypeDesc& typeOf();
  static const TypeDesc& requireType(const std::type_info& t);
  // Recomputes activeInHierarchy for this subtree and runs the enable/disable hooks.
  void refreshActive(bool parentActive);
  void setSceneRecursive(SceneId scene);

  World* world_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_;
  SceneId scene_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool dontDestroyOnLoad_ = false;
  std::size_t storageIndex_ = 0;
};

template <class T>
const TypeDesc& GameObject::typeOf() {
  return requireType(typeid(T));
}

template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}

}  // namespace eng
