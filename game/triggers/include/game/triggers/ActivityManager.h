// ActivityManager: prepares the gameplay scene (environment on, the spare camera off, the
// on-screen controls loaded on top), and sends the player to the start point at the start
// and after every punishment. A scene singleton registered in `instance`.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "game/core/Singletons.h"

namespace Tamsel {

class ActivityManager : public eng::Component {
 public:
  static inline eng::Ref<ActivityManager> instance;

  eng::Ref<eng::GameObject> environment;
  eng::Ref<eng::Camera> uselessCamera;
  eng::Ref<eng::GameObject> window;        // shown while a punishment runs
  eng::Ref<eng::GameObject> defaultPoint;  // the start point (position and rotation)

  void Awake() override;
  void Start() override { startRoutine(StartRoutine()); }
  eng::Routine StartRoutine();
  void Init();
  // Puts the player's object at defaultPoint, re-running its enable handlers.
  void ReSpawn();

  static void Bind(eng::TypeBuilder<ActivityManager>& t) {
    t.field("environment", &ActivityManager::environment, "the level, switched on at the start")
        .field("uselessCamera", &ActivityManager::uselessCamera, "the spare camera, switched off at the start")
        .field("window", &ActivityManager::window, "shown while a punishment runs")
        .field("defaultPoint", &ActivityManager::defaultPoint, "the start point (position and rotation)")
        .method("ReSpawn", &ActivityManager::ReSpawn);
  }
};

}  // namespace Tamsel
