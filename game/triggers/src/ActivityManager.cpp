/*
 * Prepares the scene in Awake and places the player once the game manager exists. Awake also fills
 * two callbacks in the world's shared HubLinks, through which other code can respawn the player or
 * toggle the window. ReSpawn takes the player from the game manager afresh at each call.
 */
#include "game/triggers/ActivityManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/core/Data.h"
#include "game/core/WorldState.h"
#include "game/hub/GameManager.h"
#include "game/hub/HubLinks.h"
#include "game/interaction/PlayerManager.h"

namespace Tamsel {

void ActivityManager::Awake() {
  RegisterSceneSingleton(instance, this);
  HubLinks& links = WorldState<HubLinks>::of(world());
  // Looks the singleton up at call time instead of capturing this, so a call made when none is
  // registered does nothing.
  links.respawn = [] {
    if (ActivityManager* am = instance.get()) am->ReSpawn();
  };
  links.showRespawnWindow = [](bool active) {
    if (ActivityManager* am = instance.get())
      if (auto* w = am->window.get()) w->setActive(active);
  };
  if (auto* e = environment.get()) e->setActive(true);
  Init();
}

void ActivityManager::Init() {
  if (auto* cam = uselessCamera.get()) cam->gameObject().setActive(false);
  world().scenes().loadScene(Data::Scene_Controller, eng::LoadSceneMode::Additive);
}

eng::Routine ActivityManager::StartRoutine() {
  while (!GameManager::instacne) co_await Data::waitHalf;
  // Before the hub exists this would only log an error and leave the player where it is.
  ReSpawn();
}

void ActivityManager::ReSpawn() {
  GameManager* gm = GameManager::instacne.get();
  if (!gm) {
    eng::Log::error("Game Manager not found...");
    return;
  }
  PlayerManager* player = gm->player.get();
  eng::GameObject* point = defaultPoint.get();
  if (!player || !point) return;
  Data::SpawnFunc(&player->gameObject(), &point->transform());
}

}  // namespace Tamsel
