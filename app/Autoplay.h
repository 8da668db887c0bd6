// The headless runner's --autoplay mode: a bot plays the loaded level to its escape through
// the player's input paths (game/autoplay/AutoPlayer.h), printing one JSON line per finished
// task and a last summary line.
#pragma once
#include <cstdint>
#include <memory>

#include "game/autoplay/AutoPlayer.h"

namespace tiptoe {

// Readies the bot for `world`; open it before the scene loads so that the load's warnings
// are counted with the run's.
std::unique_ptr<Tamsel::AutoPlayer> openAutoplay(eng::World& world, std::uint64_t seed);

// Plays the level to its end. Returns the exit status: 0 when the complete panel is shown,
// 1 when the game-time limit passed first (the summary names the task it was stuck on).
// With TIPTOE_AUTOPLAY_CHAOS=1 the run is played under faults (Chaos.h) with the invariants
// checked every frame (PlayInvariants.h); a broken one is 1 too, with one line naming it.
int playAutoplay(eng::World& world, Tamsel::AutoPlayer& bot, std::uint64_t seed);

}  // namespace tiptoe
