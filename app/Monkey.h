// The monkey: plays a headless run with random input from its own seeded source (walks,
// walks up to something it can use and presses the action, looks, taps on whatever buttons
// are on screen and on random points, keys, application pauses and time-scale changes),
// through the same input paths a player's device uses, and
// checks the game's invariants after every frame:
//   - the current task's number never falls, except across a scene load (a restart);
//   - an item in an inventory slot sits in the hand, never in the world, and in one slot only;
//   - the time scale is not left at 0 (kStillFrames frames in a row) while nothing holds the
//     game still: no panel or full-screen ad asking for the pointer, no ad-loading panel, no
//     rating panel;
//   - memory stays flat: the resident set, sampled every kSampleSeconds of game time, grows
//     by no more than kMaxGrowthBytes from the end of the warm-up (the first third of the
//     run, when clips render, caches fill and scenes load) to the end.
// The first broken invariant ends the run with a line naming the seed, the frame and the
// invariant (exit status 1); a clean run prints one summary line (exit status 0).
//   tiptoe --headless --monkey [--scene NAME] --seed N --seconds S
#pragma once
#include <cstdint>

#include "HeadlessRunner.h"
#include "PlayInvariants.h"

namespace tiptoe {

constexpr double kSampleSeconds = 5;                 // game seconds between memory samples
constexpr std::uint64_t kMaxGrowthBytes = 16u << 20; // 16 MiB

// Returns 0 for a clean run, 1 for a broken invariant, 2 for bad input.
int runMonkey(const RunOptions& options);

}  // namespace tiptoe
