/*
 * Offers eight members of the gameplay hub to the type registry by name: four references that the
 * hub works through, then four state flags, which carry no description text.
 */
#include "game/hub/GameManager.h"

#include "game/hub/UI_Manager.h"
#include "game/interaction/PlayerManager.h"
#include "game/inventory/InventoryManager.h"

namespace Tamsel {

void GameManager::Bind(eng::TypeBuilder<GameManager>& t) {
  t.field("player", &GameManager::player, "the player")
      .field("playerCamera", &GameManager::playerCamera, "the first-person camera")
      .field("UI", &GameManager::UI, "the HUD")
      .field("inventoryManager", &GameManager::inventoryManager, "the inventory")
      .field("isBoost", &GameManager::isBoost)
      .field("isAlert", &GameManager::isAlert)
      .field("isCleaning", &GameManager::isCleaning)
      .field("cleaningFast", &GameManager::cleaningFast);
}

}  // namespace Tamsel
