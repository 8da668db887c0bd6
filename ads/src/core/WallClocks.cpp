/*
 * Gives wall time in epoch seconds, either from the system clock or from a base epoch plus the
 * world's real time since startup.
 */
#include "ads/core/WallClocks.h"

#include <chrono>

namespace ads {

double SystemWallClock::epochSeconds() const {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

double WorldWallClock::epochSeconds() const { return epoch_ + world_.time().realtimeSinceStartup; }

const SystemWallClock& SystemWallClock::instance() {
  static const SystemWallClock clock;
  return clock;
}

}  // namespace ads
