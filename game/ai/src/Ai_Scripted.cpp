/*
 * Turns a scene event's number into the state that the base class runs on its next physics step; a
 * refused number leaves `currentState` unchanged.
 */
#include "game/ai/Ai_Scripted.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Tamsel {

void Ai_Scripted::SetState(int state) {
  if (state < static_cast<int>(States::Idle) || state > static_cast<int>(States::other)) {
    eng::Log::warning(gameObject().path() + ": Ai_Scripted.SetState: no state " + std::to_string(state));
    return;
  }
  currentState = static_cast<States>(state);
}

}  // namespace Tamsel
