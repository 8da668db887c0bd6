/*
 * Copies an object tree in three steps: create all objects inactive, copy component fields, then
 * activate the root. The order matters because a field may refer to any object of the tree, so
 * every copy must exist first, and Awake() must find its fields already set. The map from original
 * to copy links the steps and redirects references.
 */
#include "engine/core/Instantiate.h"

#include <unordered_map>

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace eng {

namespace {

struct Copier {
  World& world;
  std::string originalPath;  // path of the original root
  std::unordered_map<const GameObject*, GameObject*> copies;

  GameObject* makeObjects(const GameObject& from, GameObject* parent, const std::string& name) {
    GameObject* to = world.createObject(name, parent);
    // Switched off before any component is added, so addComponent does not run Awake() on
    // half-filled components.
    to->setActive(false);
    to->setLayer(from.layer());
    to->setTag(from.tag());
    to->transform().setLocalPosition(from.transform().localPosition());
    to->transform().setLocalRotation(from.transform().localRotation());
    to->transform().setLocalScale(from.transform().localScale());
    copies[&from] = to;
    for (const Transform* ch : from.transform().children()) {
      GameObject* c = makeObjects(ch->gameObject(), to, ch->gameObject().name());
      // The parent copy is still inactive, so this only records the child's own flag and runs no
      // hooks.
      if (ch->gameObject().activeSelf()) c->setActive(true);
    }
    return to;
  }

  // A path written by a field: inside the original tree it resolves to the copy.
  GameObject* resolve(std::string_view path) const {
    GameObject* target = world.findAny(path);
    if (!target) return nullptr;
    auto it = copies.find(target);
    // A reference to an object outside the tree is kept, so the copy shares that target with the
    // original.
    return it == copies.end() ? target : it->second;
  }

  void copyComponents() {
    for (auto& [from, to] : copies)
      for (const auto& c : from->components()) {
        if (c->isPendingDestroy()) continue;
        // The lookup can also return a subclass, hence the exact name comparison before reusing
        // what it found.
        Component* made = to->getComponent(c->type().name);
        // Transform-like components a new object already has are reused.
        if (!made || made->type().name != c->type().name) made = to->addComponent(c->type());
        if (!made) continue;
        made->setEnabled(c->enabled());
        // Each type lists only its own fields, so the walk up the base chain brings in the
        // inherited ones. A field that fails to read is logged and the rest are still copied.
        for (const TypeDesc* t = &c->type(); t; t = t->base)
          for (const FieldDesc& f : t->fields) {
            LoadContext ctx;
            ctx.file = "instantiate";
            ctx.objectPath = to->path();
            ctx.typeName = c->type().name;
            ctx.fieldName = f.name;
            ctx.resolveObject = [this](std::string_view p) { return resolve(p); };
            if (auto st = f.read(*made, f.write(*c), ctx); !st) Log::warning("instantiate: " + st.error());
          }
      }
  }
};

}  // namespace

GameObject* instantiate(const GameObject& original, GameObject* parent, std::string name) {
  World& world = original.world();
  Copier copier{world, original.path(), {}};
  GameObject* root = copier.makeObjects(original, parent, name.empty() ? original.name() : std::move(name));
  copier.copyComponents();
  // Hooks for the whole copy start here. A copy of an inactive original stays inactive, and its
  // Awake() waits until someone activates it.
  if (original.activeSelf()) root->setActive(true);
  return root;
}

}  // namespace eng
