// Display: a window with the GL renderer on it, opened the same way by the windowed run and
// by the offscreen screenshot.
#pragma once
#include <memory>
#include <optional>

#include "engine/gfx/Renderer.h"
#include "engine/platform/Platform.h"

namespace tiptoe {

struct Display {
  std::unique_ptr<eng::Window> window;
  std::unique_ptr<eng::gfx::Renderer> renderer;
  eng::Platform* platform = nullptr;  // set by openKeptDisplay
};

// Opens both; on failure prints the one error line and returns nothing.
std::optional<Display> openDisplay(eng::Platform& platform, const eng::WindowSettings& settings);

// Takes the platform and opens the display on it; both stay until the process ends.
// Unloading the GL driver at exit strands the driver's own allocations, which the leak
// checker then reports against us. Null (the error printed) when the display cannot open.
Display* openKeptDisplay(std::unique_ptr<eng::Platform> platform, const eng::WindowSettings& settings);

}  // namespace tiptoe
