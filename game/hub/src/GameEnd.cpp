// The house's two ends on GameManager: the escape, which keeps the mode's best time, and the
// loss on the Hurry clock, with its revive. All, and every catch, tell analytics which mode
// was played.
#include "engine/core/Time.h"
#include "game/ads/AdsFunctions.h"
#include "game/core/Data.h"
#include "game/core/WorldState.h"
#include "game/hub/GameManager.h"
#include "game/hub/HubLinks.h"
#include "game/hub/UI_Manager.h"

namespace Tamsel {

void GameManager::Escaped() {
  if (isGameOver) return;
  isGameOver = true;
  const double seconds = houseSeconds();
  const std::string key = Data::BestTime(GameModeNumber(mode));
  const float best = Data::GetData_Float(key);
  if (best <= 0 || seconds < best) Data::SetData_Float(key, static_cast<float>(seconds));
  AdsFunctions::CallAnalatics("Level_Escaped", {{"mode", GameModeNumber(mode)}, {"seconds", seconds}});
}

void GameManager::GameLost() {
  if (isGameOver) return;
  isGameOver = true;
  lost_ = true;
  if (UI_Manager* ui = UI.get()) ui->GameFail_Func();
  eng::Time::setTimeScale(0);
  AdsFunctions::CallAnalatics("Level_Lost", {{"mode", GameModeNumber(mode)}, {"seconds", houseSeconds()}});
}

bool GameManager::Revive() {
  if (!lost_) return true;
  const auto& giveBack = WorldState<HubLinks>::of(world()).reviveLoss;
  if (!giveBack || !giveBack()) return false;
  lost_ = false;
  isGameOver = false;
  AdsFunctions::CallAnalatics("Level_Revived", {{"mode", GameModeNumber(mode)}, {"seconds", houseSeconds()}});
  return true;
}

}  // namespace Tamsel
