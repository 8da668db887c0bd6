// A real headless GLES 3 context (SDL's offscreen driver on llvmpipe), made once per test
// process, and a world to draw. Tests skip when no context can be created.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/gfx/GlRenderer.h"
#include "engine/gfx/PixelImage.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace test {

struct GlContext {
  static constexpr int kWidth = 160, kHeight = 120;
  std::unique_ptr<eng::Platform> platform;
  std::unique_ptr<eng::Window> window;
  std::unique_ptr<eng::gfx::Renderer> renderer;
  std::string error;

  // Never destroyed: unloading the GL driver at exit would strand its own allocations, which
  // the leak checker then reports against us.
  static GlContext& get() {
    static GlContext& c = *new GlContext([] {
      GlContext g;
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
      auto p = eng::createSdlPlatform({false});
      if (!p) return g.fail(p.error());
      g.platform = std::move(p.value());
      eng::WindowSettings ws;
      ws.width = kWidth;
      ws.height = kHeight;
      ws.hidden = true;
      ws.vsync = false;
      auto w = g.platform->createWindow(ws);
      if (!w) return g.fail(w.error());
      g.window = std::move(w.value());
      auto r = eng::gfx::createGlRenderer();
      if (!r) return g.fail(r.error());
      g.renderer = std::move(r.value());
      return g;
    }());
    return c;
  }

 private:
  GlContext fail(std::string e) {
    error = std::move(e);
    renderer.reset();
    return std::move(*this);
  }
};

class GlFixture : public ::testing::Test {
 protected:
  static constexpr int W = GlContext::kWidth, H = GlContext::kHeight;

  void SetUp() override {
    if (!GlContext::get().renderer) GTEST_SKIP() << "no GLES 3 context: " << GlContext::get().error;
    eng::ui::UiSystem::of(world).setScreen({W, H, {}, 1});
  }

  eng::gfx::PixelImage frame() {
    auto& r = *GlContext::get().renderer;
    r.render(world, W, H);
    auto img = r.capture();
    EXPECT_TRUE(img.isOk()) << img.error();
    return img.isOk() ? std::move(img.value()) : eng::gfx::PixelImage(W, H);
  }
  const eng::gfx::RenderStats& stats() { return GlContext::get().renderer->stats(); }

  // A screen-space canvas whose units are pixels.
  eng::GameObject* canvas(const std::string& name = "Canvas") {
    auto* g = world.createObject(name);
    g->addComponent<eng::ui::Canvas>()->scaleMode = eng::ui::CanvasScaleMode::ConstantPixelSize;
    g->addComponent<eng::ui::RectTransform>();
    return g;
  }
  // A child rect of `size` pixels centred on its parent, with a flat Image.
  eng::ui::Image* panel(eng::GameObject* parent, const std::string& name, eng::Vector2 size, eng::Color c) {
    auto* g = world.createObject(name, parent);
    g->addComponent<eng::ui::RectTransform>()->sizeDelta = size;
    auto* img = g->addComponent<eng::ui::Image>();
    img->color = c;
    return img;
  }

  eng::World world;
};

inline bool isRed(eng::gfx::Rgba p) { return p.r > 200 && p.g < 60 && p.b < 60; }
inline bool isGreen(eng::gfx::Rgba p) { return p.g > 200 && p.r < 60 && p.b < 60; }
inline int brightness(eng::gfx::Rgba p) { return p.r + p.g + p.b; }

}  // namespace test
