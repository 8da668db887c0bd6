// GameLoop: the main loop on a real clock. Each frame: platform events (quit, resize, focus,
// F11 for full screen, input through InputRouter), World::tick(), the Renderer draws, the
// window presents, then the FramePacer waits out the rest of the frame for the frame-rate cap.
// Losing focus (or going to the background on a phone) calls
// World::setApplicationPaused(true) and lets go of all input; regaining it calls
// setApplicationPaused(false). The system's low-memory warning reaches the world's
// MemoryPressure. The screen the UI lays out on follows the window's size.
// The frame-rate cap starts at LoopSettings::frameCap and follows the player's setting
// (PlayerControls::frameCap) from the first time it changes.
//
// The World must tick from the same clock the loop is given (WorldSettings::clock), a
// SteadyClock in the game. Tests drive frame() with a ManualClock and a NullPlatform.
#pragma once
#include <functional>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/InputRouter.h"
#include "engine/platform/Platform.h"

namespace eng {

namespace gfx {
class Renderer;
}

struct LoopSettings {
  int frameCap = 60;          // frames per second (30, 60...); 0: no cap beyond vsync
  bool fullscreenKey = true;  // F11 toggles full screen
  double runSeconds = 0;      // real seconds until the loop stops by itself; 0: until quit
  // Called each frame after input and before World::tick (a driver script sets its input
  // there); false stops the loop before that tick.
  std::function<bool()> beforeTick;
  // Called after each drawn frame, before the wait for the next, with the clock seconds the
  // frame took (events, tick, render and present): a measure of our own time per frame. The
  // second figure is present's share: a GL driver may wait there for its drawing, which a
  // browser's WebGL does after the frame, in another process.
  std::function<void(double seconds, double presentSeconds)> frameDone;
  InputTuning input;
};

// Says how long to wait after a frame so frames start 1/fps apart. A loop that falls more
// than a frame behind starts a new schedule instead of rushing to catch up.
class FramePacer {
 public:
  FramePacer(const Clock& clock, int fps) : clock_(clock) { setFps(fps); }
  void setFps(int fps);
  int fps() const { return fps_; }
  // Seconds to wait now, before the next frame; 0 when late or uncapped. The first frame's
  // period starts at setFps (or construction).
  double nextWait();

 private:
  const Clock& clock_;
  int fps_ = 0;
  double next_ = 0;  // when the next frame is due, clock seconds
};

class GameLoop {
 public:
  GameLoop(Platform& platform, Window& window, World& world, gfx::Renderer& renderer, const Clock& clock,
           LoopSettings settings = {});

  // One frame; false once the loop should stop (quit, Application::quit(), runSeconds).
  bool frame();
  // Frames until frame() returns false.
  void run();
  void requestStop() { stop_ = true; }

  InputRouter& input() { return input_; }
  FramePacer& pacer() { return pacer_; }
  std::int64_t frames() const { return frames_; }

 private:
  void handle(const PlatformEvent& e);
  void syncScreen();

  Platform& platform_;
  Window& window_;
  World& world_;
  gfx::Renderer& renderer_;
  const Clock& clock_;
  LoopSettings settings_;
  InputRouter input_;
  FramePacer pacer_;
  std::vector<PlatformEvent> events_;
  double start_ = 0, last_ = 0;
  std::int64_t frames_ = 0;
  bool stop_ = false;
  std::uint64_t controlsSeen_ = 0;
};

}  // namespace eng
