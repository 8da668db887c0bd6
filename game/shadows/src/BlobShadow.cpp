#include "game/shadows/BlobShadow.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsService.h"
#include "engine/render/SpriteRenderer.h"

namespace Tamsel {

namespace {

// What a shadow falls on: the floor (layer 0) and the walls and furniture (layer 1), never
// the interactables, the player or the characters that cast it.
constexpr std::uint32_t kSurfaces = 1u << 0 | 1u << 1;
// Over the surface, metres, so the disc never fights it for the same depth.
constexpr float kLift = 0.01f;
// The ray starts this far over the owner's origin, so an origin on the floor (a character's
// feet) still finds the floor.
constexpr float kRayStart = 0.05f;

}  // namespace

void BlobShadow::Start() {
  eng::GameObject* d = world().createInScene(gameObject().scene(), gameObject().name() + " Shadow", nullptr);
  auto* sprite = d->addComponent<eng::SpriteRenderer>();
  sprite->sprite = "effects/blob_shadow";
  sprite->color = {0, 0, 0, darkness};
  d->transform().setRotation(eng::Quaternion::euler({-90, 0, 0}));
  d->transform().setLocalScale({radius * 2, radius * 2, 1});
  disc_ = eng::Ref<eng::GameObject>(d);
  LateUpdate();
}

void BlobShadow::LateUpdate() {
  eng::GameObject* d = disc_.get();
  if (!d) return;
  const eng::Vector3 from = transform().position() + eng::Vector3{0, kRayStart, 0};
  const auto hit = eng::Physics::Raycast(from, {0, -1, 0}, maxDrop + kRayStart, kSurfaces);
  d->setActive(hit.has_value());
  if (hit) d->transform().setPosition(hit->point + eng::Vector3{0, kLift, 0});
}

void BlobShadow::OnDisable() {
  if (eng::GameObject* d = disc_.get()) d->setActive(false);
}

void BlobShadow::OnDestroy() {
  if (eng::GameObject* d = disc_.get()) world().destroy(d);
}

}  // namespace Tamsel
