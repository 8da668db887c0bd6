// Hint: a spot that offers the objective for a rewarded ad ("Env_Hint_Rwd"): the current
// objective for 6 s with the task's objects outlined, or "Clean the floor..." during a
// punishment. Without an objective it only says so.
#pragma once
#include "engine/core/TypeRegistry.h"
#include "game/zones/OfferZone.h"

namespace Tamsel {

class Hint : public OfferZone {
 public:
  static constexpr int kHintSeconds = 6;

  void Enter_Trigger() override;
  void LateUpdate() override;

 private:
  void reward();
};

}  // namespace Tamsel
