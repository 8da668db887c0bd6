#include "SdlWindow.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace eng {

Result<std::unique_ptr<SdlWindow>> SdlWindow::create(const WindowSettings& s) {
  // OpenGL ES 3.0: what phones have, and what Mesa gives headless.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  w->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
  if (!w->window_) return Result<std::unique_ptr<SdlWindow>>::fail(std::string("cannot open a window: ") + SDL_GetError());
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_)
    return Result<std::unique_ptr<SdlWindow>>::fail(std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_));
  w->fullscreen_ = s.fullscreen;
  // SDL turns text input on by itself on a desktop; the game turns it on while a field has
  // the focus, which is also what brings up a phone's on-screen keyboard.
  SDL_StopTextInput();
  w->setVsync(s.vsync);
  w->refreshSize();
  return w;
}

SdlWindow::~SdlWindow() {
  // Relative mouse mode is global to SDL and would outlast this window. The context then goes
  // before the window it draws to.
  if (captured_) SDL_SetRelativeMouseMode(SDL_FALSE);
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
}

void SdlWindow::refreshSize() {
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  width_ = pw > 0 ? pw : w;
  height_ = ph > 0 ? ph : h;
  // A window 800 points wide with a 1600 pixel drawable gives 2. A width of 0 falls back to 1
  // instead of dividing by zero.
  pixelsPerPoint_ = w > 0 ? static_cast<float>(width_) / static_cast<float>(w) : 1;
#ifdef __ANDROID__
  float ddpi = 0;
  // Android counts 160 dots per inch as density 1, so a 400 dpi screen gives 2.5. If SDL cannot
  // tell, the density is 1.
  density_ = SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0 ? ddpi / 160.0f : 1;
#else
  // A desktop monitor counts as density 1; a HiDPI one by its pixel ratio.
  density_ = pixelsPerPoint_;
#endif
}

void SdlWindow::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::warning(std::string("window: cannot change full screen: ") + SDL_GetError());
    return;
  }
  // Recorded only after SDL accepts the change, so a failure leaves the old state and size.
  fullscreen_ = on;
  refreshSize();
}

void SdlWindow::setMouseCaptured(bool captured) {
  if (captured == captured_) return;
  // On failure captured_ keeps its old value, so the next call with the same request tries again.
  if (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) != 0) return;
  captured_ = captured;
}

void SdlWindow::setTextInput(bool on) {
  if (on) SDL_StartTextInput();
  else SDL_StopTextInput();
  textInput_ = on;
}

// Acts on the current context and returns whether SDL accepted a setting. Interval -1 lets a late
// frame swap at once instead of waiting for the next refresh.
bool SdlWindow::setVsync(bool on) {
  if (!on) return SDL_GL_SetSwapInterval(0) == 0;
  // Adaptive vsync where there is one, else plain.
  return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

void SdlWindow::present() { SDL_GL_SwapWindow(window_); }

}  // namespace eng
