/*
 * Starts the gameplay hub when its object wakes, and lists the fields and methods that the type
 * registry offers by name. Waking makes the object reachable as the scene's singleton, loads the
 * game mode and notes the time from which houseSeconds counts.
 */
#include "game/hub/GameManager.h"

#include "engine/core/Time.h"
#include "game/hub/UI_Manager.h"
#include "game/interaction/PlayerManager.h"
#include "game/inventory/InventoryManager.h"
#include "game/lock/ElectricLock.h"
#include "game/modes/HurryMode.h"

namespace Tamsel {

void GameManager::Awake() {
  // Other code finds the hub through this static reference, which resetGameState empties.
  RegisterSceneSingleton(instacne, this);
  mode = StoredGameMode();
  startedAt_ = eng::Time::time();
}

// Counts from Awake, not from the start of the program: waking at 12.5 and asking at 40 gives
// 27.5. Before Awake has set startedAt_ the result means nothing.
double GameManager::houseSeconds() const { return eng::Time::time() - startedAt_; }

void GameManager::Bind(eng::TypeBuilder<GameManager>& t) {
  // The strings are the lookup names, so their spelling has to stay as it is, odd ones included.
  // Entries made with readOnly, mode and isGameOver, can be read by name but not set that way; the
  // game's own code changes them.
  t.field("player", &GameManager::player, "the player")
      .field("playerCamera", &GameManager::playerCamera, "the first-person camera")
      .field("UI", &GameManager::UI, "the HUD")
      .field("inventoryManager", &GameManager::inventoryManager, "the inventory")
      .field("electricLock", &GameManager::electricLock, "the main door's keypad panel")
      .field("isBoost", &GameManager::isBoost, "a speed boost is running")
      .field("isAlert", &GameManager::isAlert, "the father is alerted (exhaust button) and pursues unseen")
      .field("isCleaning", &GameManager::isCleaning, "a punishment is running")
      .field("cleaningFast", &GameManager::cleaningFast, "fast cleaning granted for the running punishment")
      .readOnly("mode", &GameManager::mode, "the mode the house is played in, from ModeNumber_ at start")
      .field("hurryMode", &GameManager::hurryMode, "the Hurry mode's section: its clock and numbers")
      .readOnly("isGameOver", &GameManager::isGameOver, "escaped, or lost on the Hurry clock")
      .field("spritsParent", &GameManager::spritsParent, "parent of the dirty spots; hidden outside a punishment")
      .field("spritsRenderer", &GameManager::spritsRenderer, "the dirty spots' sprites; N of them make N-1 to clean")
      .field("cleaningPoint", &GameManager::cleaningPoint, "where the caught child is put (position and rotation)")
      .field("total_cleanable", &GameManager::total_cleanable, "spots still to clean in the running punishment")
      .method("Punishment", &GameManager::Punishment, "start a punishment (ignored while one runs)")
      .method("ReduceCleanable", &GameManager::ReduceCleanable, "one spot cleaned")
      .method("SetFastCleaning", &GameManager::SetFastCleaning, "the fast-cleaning offer")
      .method("SkipPunishment", &GameManager::SkipPunishment, "the skip-punishment offer");
}

}  // namespace Tamsel
