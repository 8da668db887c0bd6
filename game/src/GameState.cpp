/*
 * Empties the static references to the managers and the static rating hook, so that none of them
 * still points into an earlier world. A new manager with a static instance needs its own line
 * here.
 */
#include "game/GameState.h"

#include "game/ads/AdmobManager.h"
#include "game/ads/AdsFunctions.h"
#include "game/audio/AudioManager.h"
#include "game/core/PoolManager.h"
#include "game/hub/GameManager.h"
#include "game/prompt/RandomTask.h"
#include "game/rateus/RateUs.h"
#include "game/tasks/TaskManager.h"
#include "game/triggers/ActivityManager.h"

namespace Tamsel {

void resetGameState() {
  GameManager::instacne.reset();
  TaskManager::instance.reset();
  PoolManager::instance.reset();
  AudioManager::instance.reset();
  ActivityManager::instance.reset();
  RandomTask::instance.reset();
  AdsFunctions::instance.reset();
  AdmobManager::instance.reset();
  RateUs::ShowRateUS = nullptr;
}

}  // namespace Tamsel
