// Wall clocks for the ads package's time caps (eng::WallClock, seconds since the Unix epoch):
// the host's clock, one that moves with a world's frames (what the controller uses unless told
// otherwise), and two that tests and the driver move without sleeping.
#pragma once
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace ads {

// The host's clock. Read once, for the epoch a WorldWallClock starts from: a time cap that
// read it directly would follow the machine's speed instead of the game's frames.
class SystemWallClock final : public eng::WallClock {
 public:
  double epochSeconds() const override;
  static const SystemWallClock& instance();
};

// The epoch the world started at plus the world's real time (Time.realtimeSinceStartup), so
// it moves exactly with the frames, on the same clock as the rest of the frame, and a script
// gets the same answers however fast the host runs it.
class WorldWallClock final : public eng::WallClock {
 public:
  // `epochAtStart`: the wall time when the world's real time read 0.
  WorldWallClock(const eng::World& world, double epochAtStart) : world_(world), epoch_(epochAtStart) {}
  double epochSeconds() const override;

 private:
  const eng::World& world_;
  double epoch_;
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
