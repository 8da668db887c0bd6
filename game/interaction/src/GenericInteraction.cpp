/*
 * Waits for the hub, then passes each aim change to the HUD's crosshair; until GM is filled,
 * Interact does nothing in this base class.
 */
#include "game/interaction/GenericInteraction.h"

#include "game/core/Data.h"
#include "game/hub/GameManager.h"
#include "game/hub/UI_Manager.h"

namespace Tamsel {

eng::Routine GenericInteraction::StartRoutine() {
  while (!GameManager::instacne) co_await Data::waitHalf;
  GM = GameManager::instacne;
  Interact(false);
}

void GenericInteraction::Interact(bool _status) {
  GameManager* gm = GM.get();
  if (!gm) return;
  if (auto* ui = gm->UI.get()) ui->HandleCrossHair(_status);
}

}  // namespace Tamsel
