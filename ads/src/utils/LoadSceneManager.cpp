/*
 * Loads the scene named by sceneName in single mode, `delay` after the component starts or at once
 * when LoadScene is called directly; with an empty name it logs a warning and the current scene
 * stays.
 */
#include "ads/utils/LoadSceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

void LoadSceneManager::Bind(eng::TypeBuilder<LoadSceneManager>& t) {
  t.field("delay", &LoadSceneManager::delay, "game seconds from start to the load")
      .field("sceneName", &LoadSceneManager::sceneName, "scene loaded in single mode")
      .method("LoadScene", &LoadSceneManager::LoadScene, "loads sceneName now, in single mode");
}

void LoadSceneManager::Start() { invoke(&LoadSceneManager::LoadScene, delay); }

void LoadSceneManager::LoadScene() {
  if (sceneName.empty()) {
    eng::Log::warning("LoadSceneManager: no scene name; nothing is loaded");
    return;
  }
  world().scenes().loadScene(sceneName, eng::LoadSceneMode::Single);
}
