/*
 * Opens a window and then a GL renderer, and gives back the pair or, after printing the error,
 * nothing.
 */
#include "Display.h"

#include <cstdio>

#include "engine/gfx/GlRenderer.h"

namespace tiptoe {

std::optional<Display> openDisplay(eng::Platform& platform, const eng::WindowSettings& settings) {
  auto window = platform.createWindow(settings);
  if (!window) {
    std::fprintf(stderr, "tiptoe: %s\n", window.error().c_str());
    return std::nullopt;
  }
  eng::gfx::RenderSettings rs;
  rs.assetDirectory = TIPTOE_ASSET_DIR;  // the build's generated assets
  auto renderer = eng::gfx::createGlRenderer(rs);
  // Returning here also destroys the window opened above, so no half-open display is left.
  if (!renderer) {
    std::fprintf(stderr, "tiptoe: %s\n", renderer.error().c_str());
    return std::nullopt;
  }
  return Display{std::move(window.value()), std::move(renderer.value())};
}

Display* openKeptDisplay(std::unique_ptr<eng::Platform> platform, const eng::WindowSettings& settings) {
  struct Kept {
    std::unique_ptr<eng::Platform> platform;
    std::optional<Display> display;
  };
  // Allocated and never deleted, so no destructor runs at exit and the returned pointer stays
  // valid. Call this once: a second call would replace the display that the first one returned.
  static Kept& kept = *new Kept;
  kept.platform = std::move(platform);
  kept.display = openDisplay(*kept.platform, settings);
  if (!kept.display) return nullptr;
  kept.display->platform = kept.platform.get();
  return &*kept.display;
}

}  // namespace tiptoe
