// Wall clocks for the ads package's time caps (eng::WallClock, seconds since the Unix epoch):
// the system clock for the game, and two that tests and the driver move without sleeping.
#pragma once
#include "engine/core/Time.h"

namespace ads {

class SystemWallClock final : public eng::WallClock {
 public:
  double epochSeconds() const override;
  // The process-wide instance the controller falls back on.
  static const SystemWallClock& instance();
};

// Moves only when told to.
class ManualWallClock final : public eng::WallClock {
 public:
  explicit ManualWallClock(double epochSeconds = 1.7e9) : now_(epochSeconds) {}
  double epochSeconds() const override { return now_; }
  void advance(double seconds) { now_ += seconds; }
  void set(double epochSeconds) { now_ = epochSeconds; }

 private:
  double now_;
};

// A fixed epoch plus a real-time clock's reading, so the wall clock moves with a world's
// ManualClock and tests that step the world see coherent wall times.
class FollowingWallClock final : public eng::WallClock {
 public:
  FollowingWallClock(const eng::Clock& clock, double epochAtZero = 1.7e9) : clock_(clock), epoch_(epochAtZero) {}
  double epochSeconds() const override { return epoch_ + clock_.now(); }
  void shift(double seconds) { epoch_ += seconds; }  // a wall-clock jump (the user changed the time)

 private:
  const eng::Clock& clock_;
  double epoch_;
};

}  // namespace ads
