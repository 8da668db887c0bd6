// GameManager: the gameplay scene's hub. Holds the references through which the scene's
// objects reach the player, the camera, the HUD, the inventory and the keypad lock, and the
// flags that several systems share. A scene singleton registered in `instacne`.
//
// It also runs the punishment (game/hub/src/Punishment.cpp): a caught child is put at
// the cleaning point and must wipe the dirty spots with the mop before being sent back to the
// start. At most one punishment runs at a time; rewards from its ad offers (skip, clean
// faster) apply only to the punishment that offered them.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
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

  // The punishment's scene data.
  eng::Ref<eng::GameObject> spritsParent;                    // parent of the dirty spots
  std::vector<eng::Ref<eng::SpriteRenderer>> spritsRenderer;  // the spots' sprites
  eng::Ref<eng::GameObject> cleaningPoint;                   // where the caught child is put
  int total_cleanable = 0;  // spots still to clean in the running punishment (N-1 of N)

  void Awake() override { RegisterSceneSingleton(instacne, this); }
  // Hides the MREC, marks the facade as in gameplay and readies the cleaning.
  void Start() override;

  // Hides the spots and binds the HUD's skip button to the skip offer.
  void Init_Cleaning();
  // Starts a punishment (the parent's attack, the dog). Ignored while one runs.
  void Punishment();
  // One spot cleaned; the last one ends the punishment. Ignored when none runs.
  void ReduceCleanable();
  // The fast-cleaning offer (the HUD's fast-cleaning button).
  void SetFastCleaning();
  // The skip offer (the HUD's skip button).
  void SkipPunishment();

  // Counts punishments started; a reward keeps the count it was offered under.
  std::uint32_t punishmentCount() const { return punishments_; }

  static void Bind(eng::TypeBuilder<GameManager>& t);

 private:
  void endPunishment();
  // The reward belongs to the punishment running now; false once it has ended.
  bool stillRunning(std::uint32_t punishment) const { return isCleaning && punishments_ == punishment; }

  std::uint32_t punishments_ = 0;
};

}  // namespace Tamsel
