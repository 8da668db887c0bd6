// Chaos for the bot's run (TIPTOE_AUTOPLAY_CHAOS=1 with --autoplay; scripts/soak --bot): while
// the bot plays the level to its escape, faults are thrown at random from the run's seed:
//   - ad loads that fail, and the ad SDK's callbacks lost, doubled or late, once the SDK has
//     started (its start-up callback is left alone: lost, no ad ever loads in that run, and a
//     caught child then never gets the mop, whose only way is a rewarded ad);
//   - trips to the background and back (the application paused for a moment);
//   - the network switched off and on again;
//   - time-scale jumps (never to 0, and never while the game itself holds time still);
//   - taps at random points of the screen between the bot's own, away from the buttons that
//     leave the level (home, restart), which would end the run for a reason of its own.
// The monkey's invariants (PlayInvariants.h) are checked after every frame; the run must still
// escape.
#pragma once
#include <cstdint>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

namespace eng {
class World;
class FakeNetworkReachability;
}

namespace tiptoe {

class Chaos {
 public:
  Chaos(eng::World& world, std::uint64_t seed);
  // Throws this frame's faults; call after the bot has set its input, before the tick.
  void beforeFrame();
  // What was thrown, for the run's summary line.
  nlohmann::ordered_json counts() const;

 private:
  bool chance(double perSecond);
  void tapSomewhere();

  eng::World& world_;
  std::mt19937_64 rng_;
  bool adsFaulted_ = false;
  int backgroundFrames_ = 0;  // frames left in the background; 0: in front
  int offlineFrames_ = 0;     // frames left without a network
  eng::FakeNetworkReachability* network_ = nullptr;
  long long failedLoads_ = 0, backgroundTrips_ = 0, networkDrops_ = 0, timeJumps_ = 0, taps_ = 0;
};

}  // namespace tiptoe
