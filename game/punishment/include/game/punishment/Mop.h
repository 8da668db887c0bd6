// Mop: the cleaning tool's behaviour on the mop item. Once picked up, while it is the item in
// the hand and the player aims at an interactable, the mop (its head: the object's origin)
// sits at the aim point; otherwise it is back in the hand.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "game/inventory/InventoryItem.h"

namespace Tamsel {

class GameManager;

class Mop : public eng::Component {
 public:
  void Start() override { startRoutine(StartRoutine()); }
  // Waits in 0.5 s game-time steps for the hub; fills in GM and the item when unset.
  eng::Routine StartRoutine();
  void FixedUpdate() override;

  static void Bind(eng::TypeBuilder<Mop>& t);

 protected:
  eng::Ref<GameManager> GM;
  eng::Ref<::InventoryItem> invtryItm;  // the mop's item on the same object
};

}  // namespace Tamsel
