#include "game/punishment/Mop.h"

#include "engine/core/GameObject.h"
#include "game/core/Data.h"
#include "game/hub/GameManager.h"
#include "game/interaction/PlayerManager.h"
#include "game/inventory/InventoryManager.h"

namespace Tamsel {

void Mop::Bind(eng::TypeBuilder<Mop>& t) {
  t.field("GM", &Mop::GM, "the hub; found by the start routine when unset")
      .field("invtryItm", &Mop::invtryItm, "the mop's item; the same object's when unset");
}

eng::Routine Mop::StartRoutine() {
  while (!GameManager::instacne) co_await Data::waitHalf;
  if (!GM) GM = GameManager::instacne;
  if (!invtryItm) invtryItm = eng::Ref<::InventoryItem>(getComponent<::InventoryItem>());
}

void Mop::FixedUpdate() {
  GameManager* gm = GM.get();
  ::InventoryItem* item = invtryItm.get();
  if (!gm || !item || !item->picked) return;
  InventoryManager* inv = gm->inventoryManager.get();
  const ::InventoryItem* held = inv ? inv->currentInventoryItems.get() : nullptr;
  PlayerManager* player = gm->player.get();
  // The aim point is only known while the ray rests on something to act on (a dirty spot);
  // aimed at a wall or the floor, the mop stays in the hand.
  if (held && held->itemType == ::InventoryItem::ItemType::Mop && player && player->aimsAtInteractable()) {
    transform().setPosition(player->hitPoint());
    return;
  }
  item->ResetPos_inPlayer();
}

}  // namespace Tamsel
