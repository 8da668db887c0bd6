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
  if (!renderer) {
    std::fprintf(stderr, "tiptoe: %s\n", renderer.error().c_str());
    return std::nullopt;
  }
  return Display{std::move(window.value()), std::move(renderer.value())};
}

}  // namespace tiptoe
