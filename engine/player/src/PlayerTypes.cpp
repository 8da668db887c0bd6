#include "engine/player/PlayerTypes.h"

#include "engine/player/FirstPersonController.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

// Bases come before the types derived from them.
void registerPlayerTypes(TypeRegistry& r) {
  r.add<FirstPersonController>("FirstPersonController", "walk, sprint and look from the player's input");
}

}  // namespace eng
