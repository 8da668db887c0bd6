// GenericInteraction: the base of every interactable. It waits for the game manager, then
// starts in its not-aimed-at look. Derived classes and their Interact with their own
// condition before calling this one, and call PerformTask here before their action.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "game/interaction/Contracts.h"

namespace Tamsel {

class GameManager;

class GenericInteraction : public eng::Component, public CheckInteraction {
 public:
  void Start() override { startRoutine(StartRoutine()); }
  // Waits in 0.5 s game-time steps for the game manager, keeps it in GM, then Interact(false).
  // Derived routines co_await this one first.
  virtual eng::Routine StartRoutine();
  // With a game manager: green crosshair and action button (true), red and hidden (false).
  void Interact(bool _status) override;
  // Resets the crosshair through the derived Interact before the derived action.
  void PerformTask() override { Interact(false); }
  void EndInteracion() { Interact(false); }

 protected:
  eng::Ref<GameManager> GM;
};

}  // namespace Tamsel
