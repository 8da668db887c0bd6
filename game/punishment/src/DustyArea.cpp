#include "game/punishment/DustyArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/hub/GameManager.h"
#include "game/inventory/InventoryManager.h"

namespace Tamsel {

void DustyArea::Bind(eng::TypeBuilder<DustyArea>& t) {
  t.field("sprite", &DustyArea::sprite, "the spot's picture; its alpha is the dirt left")
      .readOnly("c", &DustyArea::c, "the last colour written to the sprite");
}

void DustyArea::Interact(bool _status) {
  GameManager* gm = GM.get();
  InventoryManager* inv = gm ? gm->inventoryManager.get() : nullptr;
  const ::InventoryItem* held = inv ? inv->currentInventoryItems.get() : nullptr;
  eng::SpriteRenderer* s = sprite.get();
  // A cleaned spot is hidden, but the aim may still hold it while the ray rests on the floor.
  if (!gameObject().activeInHierarchy()) return;
  if (!_status || !held || held->itemType != ::InventoryItem::ItemType::Mop || !s || s->color.a <= 0) return;
  // Aiming calls come once per physics step.
  const float step = eng::Time::fixedDeltaTime();
  c = s->color;
  c.a -= step / (gm->cleaningFast ? kFastSeconds : kSlowSeconds);
  s->color = c;
  if (c.a <= kCleanAlpha) {
    gm->ReduceCleanable();
    gameObject().setActive(false);
  }
}

}  // namespace Tamsel
