// Ai_Scripted: a walking character whose state the scene chooses: `currentState` comes from
// the scene data and scene events change it through SetState. For test rooms and set
// dressing; the adversaries choose their own states.
#pragma once
#include "engine/core/TypeRegistry.h"
#include "game/ai/Ai_System.h"

namespace Tamsel {

class Ai_Scripted : public Ai_System {
 public:
  // 0 Idle ... 6 other (see States); any other value is refused with a warning.
  void SetState(int state);

  static void Bind(eng::TypeBuilder<Ai_Scripted>& t) {
    t.method("SetState", &Ai_Scripted::SetState, "0 Idle, 1 Sitting, 2 Petrolling, 3 Chasing, 4 Attack, 5 Dead, 6 other");
  }
};

}  // namespace Tamsel
