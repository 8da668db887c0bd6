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
#include "game/core/GameMode.h"
#include "game/core/Singletons.h"

namespace Tamsel {

class PlayerManager;
class UI_Manager;
class InventoryManager;
class ElectricLock;
class HurryMode;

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

  // The mode this house is played in, read from "ModeNumber_" when the house starts. Every
  // system asks here; the free mode plays by the base rules alone.
  GameMode mode = GameMode::Free;
  // Each mode's own numbers, a section of the house's scene data. Ask through the accessors
  // below, which answer only in that mode.
  eng::Ref<HurryMode> hurryMode;
  // The house is over: escaped, or lost on the Hurry clock. Clocks stop.
  bool isGameOver = false;

  // The punishment's scene data.
  eng::Ref<eng::GameObject> spritsParent;                    // parent of the dirty spots
  std::vector<eng::Ref<eng::SpriteRenderer>> spritsRenderer;  // the spots' sprites
  eng::Ref<eng::GameObject> cleaningPoint;                   // where the caught child is put
  int total_cleanable = 0;  // spots still to clean in the running punishment (N-1 of N)

  // Registers the hub and reads the mode.
  void Awake() override;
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

  // The last task is done: keeps the escape's game time as the mode's best time when it beats
  // the stored one, and sends "Level_Escaped". Once per house.
  void Escaped();
  // The game is lost (the Hurry clock ran out): the rules' lose panel, the house frozen behind
  // it (time scale 0 until restart, home or revive), and "Level_Lost". Once per loss.
  void GameLost();
  // The lose panel's Revive: a loss of the house's own is given back to play by the rule that
  // lost it (HubLinks::reviveLoss), and "Level_Revived" is sent. False when that rule has no
  // revive left, and the house stays lost; true when there is nothing to undo (no loss of the
  // house's own, e.g. a scene-bound fail).
  bool Revive();
  // Game seconds since this house started.
  double houseSeconds() const;

  // The Hurry section while the house is played in Hurry; null in any other mode.
  HurryMode* hurry() const { return mode == GameMode::Hurry ? hurryMode.get() : nullptr; }
  // The mode of the registered hub; the free mode when there is none.
  static GameMode CurrentMode() {
    const GameManager* gm = instacne.get();
    return gm ? gm->mode : GameMode::Free;
  }

  // Counts punishments started; a reward keeps the count it was offered under.
  std::uint32_t punishmentCount() const { return punishments_; }

  static void Bind(eng::TypeBuilder<GameManager>& t);

 private:
  void endPunishment();
  // The reward belongs to the punishment running now; false once it has ended.
  bool stillRunning(std::uint32_t punishment) const { return isCleaning && punishments_ == punishment; }

  std::uint32_t punishments_ = 0;
  bool lost_ = false;     // isGameOver through GameLost, until a revive
  double startedAt_ = 0;  // game time at Awake
};

}  // namespace Tamsel
