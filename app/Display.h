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
};

// Opens both; on failure prints the one error line and returns nothing.
std::optional<Display> openDisplay(eng::Platform& platform, const eng::WindowSettings& settings);

}  // namespace tiptoe
