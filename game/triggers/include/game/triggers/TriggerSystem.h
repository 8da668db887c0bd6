// TriggerSystem: the base of every zone the player can stand in. Enter_Trigger comes on
// every physics step inside; a zone that reacts once per visit tests and sets isTrigger and
// clears it in Exit_Trigger, a once-per-play zone never clears it. Inert until its start
// routine has found the game manager.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "game/interaction/Contracts.h"

namespace Tamsel {

class GameManager;

class TriggerSystem : public eng::Component, public ITrigger {
 public:
  void Start() override { startRoutine(StartRoutine()); }
  // Waits in 0.5 s game-time steps for the game manager and keeps it in GM.
  virtual eng::Routine StartRoutine();
  void Enter_Trigger() override {}
  void Exit_Trigger() override {}

  static void Bind(eng::TypeBuilder<TriggerSystem>& t) {
    t.readOnly("isTrigger", &TriggerSystem::isTrigger, "the zone's latch: set while it has reacted");
  }

 protected:
  bool isTrigger = false;
  eng::Ref<GameManager> GM;
};

}  // namespace Tamsel
