// NullPlatform: no display, no events. Its window has a fixed size and draws nowhere; events
// a test pushes come out of pollEvents in order; sleep() adds up the time asked for and, given
// a ManualClock, moves it on by that much instead of waiting; keepScreenAwake() is recorded.
#pragma once
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

namespace eng {

class NullWindow final : public Window {
 public:
  explicit NullWindow(const WindowSettings& s) : width_(s.width), height_(s.height), fullscreen_(s.fullscreen) {}
  int width() const override { return width_; }
  int height() const override { return height_; }
  float density() const override { return 1; }
  bool fullscreen() const override { return fullscreen_; }
  void setFullscreen(bool on) override { fullscreen_ = on; }
  void setMouseCaptured(bool c) override { captured_ = c; }
  bool mouseCaptured() const override { return captured_; }
  bool setVsync(bool) override { return false; }
  void present() override { ++presented_; }
  int presented() const { return presented_; }

 private:
  int width_, height_;
  bool fullscreen_;
  bool captured_ = false;
  int presented_ = 0;
};

class NullPlatform final : public Platform {
 public:
  explicit NullPlatform(ManualClock* clock = nullptr) : clock_(clock) {}
  const char* name() const override { return "null"; }
  Result<std::unique_ptr<Window>> createWindow(const WindowSettings& settings) override;
  void pollEvents(std::vector<PlatformEvent>& out) override;
  void sleep(double seconds) override {
    slept_ += seconds;
    if (clock_) clock_->advance(seconds);
  }

  void keepScreenAwake(bool on) override { screenKeptAwake_ = on; }

  void push(PlatformEvent e) { queue_.push_back(std::move(e)); }
  double slept() const { return slept_; }
  bool screenKeptAwake() const { return screenKeptAwake_; }

 private:
  ManualClock* clock_;
  std::vector<PlatformEvent> queue_;
  double slept_ = 0;
  bool screenKeptAwake_ = false;
};

}  // namespace eng
