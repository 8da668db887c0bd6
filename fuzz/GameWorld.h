// What the targets that boot a whole game world share: each input starts where the last did
// (a quiet log, the ads package's statics at their defaults, a memory store), so a crash
// replays from its input alone, and the world boots as the game boots a level.
#pragma once
#include "FuzzSupport.h"
#include "ads/PackageState.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/GameState.h"
#include "game/tools/ToolBoot.h"

namespace fuzz {

inline void resetPackage() { ads::resetPackageState(); }

// Call at the start of each input.
inline void freshStart() {
  quietLog();
  resetPackage();
  Tamsel::resetGameState();
  eng::Prefs::install(eng::makeMemoryStore());
}

inline void bootGame(eng::World& world) {
  expect(static_cast<bool>(Tamsel::tools::bootWorld(world, {TIPTOE_SOURCE_DIR "/scenes", nullptr})), "the game boots");
}

}  // namespace fuzz
