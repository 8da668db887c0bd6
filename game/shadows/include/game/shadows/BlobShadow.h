// BlobShadow: a soft dark disc on whatever lies under its object (the floor, a table, a
// shelf), for the characters and the items that move, since the renderer casts no shadows.
// The disc is a world object of its own, made at start in the owner's scene, so the owner's
// scale and turn never stretch it. It hides while the owner is inactive, and while the owner
// is more than maxDrop above what is under it (an item in the hand).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace Tamsel {

class BlobShadow : public eng::Component {
 public:
  float radius = 0.3f;     // metres, the disc's half width
  float darkness = 0.7f;   // 0..1, the disc's opacity at its middle
  float maxDrop = 0.9f;    // metres from the owner's origin down to the surface under it

  // The disc's object, or null before start.
  eng::GameObject* disc() const { return disc_.get(); }

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Bind(eng::TypeBuilder<BlobShadow>& t) {
    t.field("radius", &BlobShadow::radius, "metres, half the disc's width").range(0.01f, 5.0f)
        .field("darkness", &BlobShadow::darkness, "opacity at the middle").range(0, 1)
        .field("maxDrop", &BlobShadow::maxDrop, "metres above the surface past which it hides").range(0, 10);
  }

 private:
  eng::Ref<eng::GameObject> disc_;
};

}  // namespace Tamsel
