// WindowOut: the window. The first entry switches the zone off for good and completes task 4
// when it is current.
#pragma once
#include "engine/core/TypeRegistry.h"
#include "game/triggers/TriggerSystem.h"

namespace Tamsel {

class WindowOut : public TriggerSystem {
 public:
  void Enter_Trigger() override;
};

}  // namespace Tamsel
