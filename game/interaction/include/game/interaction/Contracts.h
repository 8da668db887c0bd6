// The contracts of the player's surroundings.
// CheckInteraction: something the player can aim at and use (doors, items, fixtures).
// ITrigger: a zone that reacts while the player stands in it. Enter_Trigger is called on every
// physics step the player stays inside, Exit_Trigger once on leaving; zones guard against
// the repetition themselves.
// IUseGate: a component that may close its object to the player for a while (the task
// gate); the player's aim passes over a closed object as over furniture.
#pragma once
#include "engine/core/GameObject.h"

namespace Tamsel {

class CheckInteraction {
 public:
  virtual ~CheckInteraction() = default;
  // The object is aimed at (true) or no longer aimed at (false).
  virtual void Interact(bool _status) = 0;
  // The player used the object.
  virtual void PerformTask() = 0;
};

class ITrigger {
 public:
  virtual ~ITrigger() = default;
  virtual void Enter_Trigger() = 0;
  virtual void Exit_Trigger() = 0;
};

class IUseGate {
 public:
  virtual ~IUseGate() = default;
  // The player may aim at and use the object now.
  virtual bool letsThrough() const = 0;

  // True unless `object` carries a gate that is closed.
  static bool allows(const eng::GameObject& object) {
    const auto* gate = object.getComponent<IUseGate>();
    return !gate || gate->letsThrough();
  }
};

}  // namespace Tamsel
