// Platform: the operating system side of the game: one window and the event queue. The SDL
// backend (engine/platform/sdl/SdlPlatform.h) is the real one on desktops and phones;
// NullPlatform stands in where there is no display. The game loop is written against this.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Result.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/platform/Window.h"

namespace eng {

class Platform {
 public:
  virtual ~Platform() = default;
  virtual const char* name() const = 0;
  // At most one window at a time.
  virtual Result<std::unique_ptr<Window>> createWindow(const WindowSettings& settings) = 0;
  // Appends the events that arrived since the last call.
  virtual void pollEvents(std::vector<PlatformEvent>& out) = 0;
  // Real seconds to wait (frame-rate cap); the loop passes its waits through here.
  virtual void sleep(double seconds) = 0;
  // Keeps the screen from dimming or sleeping (on), or hands that back to the system (off).
  virtual void keepScreenAwake(bool on) = 0;
};

}  // namespace eng
