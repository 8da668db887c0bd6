// The SDL2 platform: a window with an OpenGL ES 3.0 context (through libepoxy), keyboard,
// mouse, touch and game controllers. Runs on a desktop, on Android, and headless with SDL's
// offscreen video driver (SDL_VIDEODRIVER=offscreen: EGL on Mesa's llvmpipe), which is how
// tests and screenshots render. Lives in tiptoe_sdl; nothing here includes SDL.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/platform/Platform.h"

namespace eng {

struct SdlPlatformSettings {
  bool gameControllers = true;  // open game controllers as they are plugged in
  // The orientations a phone may show the window in (SDL_HINT_ORIENTATIONS): landscape
  // either way up, as a first-person game is held. Desktops ignore it; a window there may
  // take any shape.
  std::string orientations = "LandscapeLeft LandscapeRight";
};

// Initialises SDL's video and events (and game controllers). Fails with SDL's message when
// no video driver can start (no display and no offscreen driver).
Result<std::unique_ptr<Platform>> createSdlPlatform(const SdlPlatformSettings& settings = {});

// True when a window could be shown or rendered offscreen: a DISPLAY or WAYLAND_DISPLAY, or
// SDL_VIDEODRIVER set (e.g. to offscreen). Android always has one.
bool sdlDisplayAvailable();

// The system's preferred locales, best first ("pt_BR", "de"); empty when it names none.
std::vector<std::string> sdlPreferredLocales();

}  // namespace eng
