// The game's process state: the statics its rules name (the scene managers' `instance`
// slots, the game manager's `instacne`, the rating popup's opener). Everything else the game
// keeps for one play lives in its world (game/core/WorldState.h). The shared waits of
// WaitCache are not state: they only grow and never change.
#pragma once

namespace Tamsel {

// Empties every slot and the opener, as at process start. Harnesses and fuzz targets call
// it (beside the ads package's reset) so each case starts where the first one did.
void resetGameState();

}  // namespace Tamsel
