// GameManager: the gameplay scene's hub. Holds the references through which the scene's
// objects reach the player, the camera, the HUD, the inventory and the keypad lock, and the
// flags that several systems share. A scene singleton registered in `instacne`.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "game/core/Singletons.h"

namespace Tamsel {

class PlayerManager;
class UI_Manager;
class InventoryManager;
class ElectricLock;

class GameManager : public eng::Component {
 public:
  static inline eng::Ref<GameManager> instacne;

  eng::Ref<PlayerManager> player;
  eng::Ref<eng::Camera> playerCamera;
  eng::Ref<UI_Manager> UI;
  eng::Ref<InventoryManager> inventoryManager;
  eng::Ref<ElectricLock> electricLock;

  bool isBoost = false;      // a speed boost is running
  bool isAlert = false;      // the parent is alerted
  bool isCleaning = false;   // a punishment is running
  bool cleaningFast = false; // fast cleaning granted for the running punishment

  void Awake() override { RegisterSceneSingleton(instacne, this); }

  static void Bind(eng::TypeBuilder<GameManager>& t);
};

}  // namespace Tamsel
