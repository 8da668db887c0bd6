/*
 * Polls for the game manager and caches it in GM, which derived zones test before reacting.
 */
#include "game/triggers/TriggerSystem.h"

#include "game/core/Data.h"
#include "game/hub/GameManager.h"

namespace Tamsel {

eng::Routine TriggerSystem::StartRoutine() {
  while (!GameManager::instacne) co_await Data::waitHalf;
  GM = GameManager::instacne;
}

}  // namespace Tamsel
