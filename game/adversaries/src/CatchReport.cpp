/*
 * Tells the world's listener who caught the child, unless a punishment is already running or
 * nobody listens.
 */
#include "game/adversaries/CatchReport.h"

#include "game/core/WorldState.h"
#include "game/hub/GameManager.h"

namespace Tamsel {

void CatchReport::Caught(eng::World& world, Catcher who) {
  if (const GameManager* gm = GameManager::instacne.get(); gm && gm->isCleaning) return;
  if (auto& listener = WorldState<CatchReport>::of(world).caught) listener(who);
}

}  // namespace Tamsel
