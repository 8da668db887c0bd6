// Clock and Time: where all time comes from. Gameplay never reads the wall clock; it reads
// Time, which the World advances once per frame from an injectable Clock.
#pragma once
#include <cstdint>

namespace eng {

// Source of real time in seconds. The real one reads a steady clock; tests use ManualClock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double now() const = 0;
};

class SteadyClock final : public Clock {
 public:
  double now() const override;
};

// A clock that moves only when told to.
class ManualClock final : public Clock {
 public:
  double now() const override { return now_; }
  void advance(double seconds) { now_ += seconds; }
  void set(double seconds) { now_ = seconds; }

 private:
  double now_ = 0;
};

// Wall clock for the ads package's time caps (seconds since the epoch); injectable too.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual double epochSeconds() const = 0;
};

// The frame's timing. Read it through Time::...() from gameplay code.
struct TimeState {
  float deltaTime = 0;           // scaled seconds since the last frame
  float unscaledDeltaTime = 0;   // real seconds since the last frame
  float fixedDeltaTime = 0.02f;  // game seconds per fixed step
  float timeScale = 1;           // 0 stops game time; real-time waits run on
  float maximumDeltaTime = 1.0f / 3.0f;  // a longer real frame is clamped to this
  double time = 0;               // scaled seconds since start
  double fixedTime = 0;          // scaled seconds of all fixed steps run so far
  double unscaledTime = 0;       // real seconds since start, clamped per frame
  double realtimeSinceStartup = 0;  // real seconds since the world started, unclamped
  std::int64_t frameCount = 0;
  bool inFixedStep = false;      // deltaTime reads fixedDeltaTime while true
};

// Static view of the current world's time, for gameplay code.
struct Time {
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float timeScale();
  static void setTimeScale(float scale);
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup();
  static std::int64_t frameCount();
};

}  // namespace eng
