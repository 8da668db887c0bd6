// The windowed side of the executable: playing in a window on a real clock, and offscreen
// screenshots. main() hands these flags over with parseWindowFlag and runs runWithWindow
// unless the run is --headless.
#pragma once
#include <string>

#include "HeadlessRunner.h"

namespace tiptoe {

struct WindowOptions {
  std::string screenshot;          // --screenshot FILE.png: render one frame offscreen and exit
  std::string room;                // --room NAME: the screenshot looks across that room
  double at = 0;                   // --at S: game seconds at the fixed step before the screenshot
  int width = 1280, height = 720;  // --size WxH: window or picture size, pixels
  bool sizeGiven = false;          // --size was on the command line
  float density = 0;               // --density D: pixels per density-independent unit; 0: the display's
  int fps = -1;                    // --fps N: frame-rate cap, 1 to 1000 frames a second, or 0 for none; -1: the stored setting
  bool fullscreen = false;         // --fullscreen
  bool vsync = true;               // --no-vsync turns it off
};

extern const char* const kWindowUsage;

// Reads the window flag at argv[i], moving i past its value. 1: taken; 0: not a window flag;
// -1: a bad value, described in `error`.
int parseWindowFlag(int argc, char** argv, int& i, WindowOptions& out, std::string& error);

// Hands --size and --density to a headless run, which has no window of its own.
void applyScreenFlags(RunOptions& run, const WindowOptions& window);

// True when this run opens a window or renders offscreen.
bool wantsWindow(const RunOptions& run, const WindowOptions& window);

// A screenshot, or play in a window; without a display (no DISPLAY, WAYLAND_DISPLAY or
// SDL_VIDEODRIVER) play falls back to runHeadless. Returns the exit status.
int runWithWindow(RunOptions run, const WindowOptions& window);

}  // namespace tiptoe
