// SdlWindow: an SDL window with an OpenGL ES 3.0 context made current on creation.
#pragma once
#include <memory>

#include "engine/core/Result.h"
#include "engine/platform/Window.h"

struct SDL_Window;

namespace eng {

class SdlWindow final : public Window {
 public:
  static Result<std::unique_ptr<SdlWindow>> create(const WindowSettings& settings);
  ~SdlWindow() override;

  int width() const override { return width_; }
  int height() const override { return height_; }
  float density() const override { return density_; }
  bool fullscreen() const override { return fullscreen_; }
  void setFullscreen(bool on) override;
  void setMouseCaptured(bool captured) override;
  void setTextInput(bool on) override;
  bool mouseCaptured() const override { return captured_; }
  bool setVsync(bool on) override;
  void present() override;

  // Drawable pixels per window coordinate (2 on a HiDPI desktop).
  float pixelsPerPoint() const { return pixelsPerPoint_; }
  // Re-reads the drawable size after a resize.
  void refreshSize();

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0, height_ = 0;
  float pixelsPerPoint_ = 1;
  float density_ = 1;
  bool fullscreen_ = false;
  bool captured_ = false;
};

}  // namespace eng
