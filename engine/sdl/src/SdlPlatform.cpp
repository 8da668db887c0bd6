/*
 * Runs SDL for the engine: starts it, turns its event queue into PlatformEvent values and shuts it
 * down again. createSdlPlatform sets the hints, calls SDL_Init and returns an SdlPlatform, whose
 * destructor calls SDL_Quit. On each pollEvents call the queue is drained through translate, which
 * appends at most one PlatformEvent per SDL event. The window made by createWindow supplies the
 * scale and height for coordinates, while open controllers and lowered fingers are remembered in
 * maps between polls.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "SdlWindow.h"

namespace eng {

namespace {

// The right trigger has no case of its own, so an axis value not listed here also comes out as
// RightTrigger.
PadAxis padAxis(Uint8 a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::LeftTrigger;
    default: return PadAxis::RightTrigger;
  }
}

// Buttons without a case are still reported, as Other, rather than dropped.
PadButton padButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return PadButton::Other;
  }
}

class SdlPlatform final : public Platform {
 public:
  explicit SdlPlatform(const SdlPlatformSettings& s) : settings_(s) {}
  ~SdlPlatform() override {
    // Controllers are closed before SDL_Quit, which shuts down the subsystem their handles belong
    // to.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    SDL_Quit();
  }

  const char* name() const override { return "sdl"; }

  Result<std::unique_ptr<Window>> createWindow(const WindowSettings& settings) override {
    auto w = SdlWindow::create(settings);
    if (!w) return w.status();
    // A borrowed pointer for translate, taken before the move below empties the unique_ptr; the
    // caller owns the window.
    window_ = w->get();
    return std::unique_ptr<Window>(std::move(w.value()));
  }

  void pollEvents(std::vector<PlatformEvent>& out) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) translate(e, out);
  }

  void sleep(double seconds) override {
#ifdef __EMSCRIPTEN__
    // The browser paces the frames (requestAnimationFrame); waiting here would only block the page.
    (void)seconds;
#else
    // SDL_Delay takes whole milliseconds and the cast drops the fraction: 0.0167 s waits 16 ms,
    // and anything under 1 ms becomes 0. The test keeps a negative time from being cast to an
    // unsigned value.
    if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
#endif
  }

  // SDL's screen-saver switch: the desktop's screen saver and blanking on a desktop, the
  // keep-screen-on window flag on a phone.
  void keepScreenAwake(bool on) override {
    if (on)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }

 private:
  // Window coordinates (top-left origin, points) to screen pixels (lower-left origin).
  Vector2 toScreen(float x, float y) const {
    if (!window_) return {x, y};
    // height() is already in pixels, so only the incoming point is scaled. At 2 pixels per point
    // and a height of 1200, (50, 100) becomes (100, 1200 - 200) = (100, 1000).
    const float sx = window_->pixelsPerPoint();
    return {x * sx, static_cast<float>(window_->height()) - y * sx};
  }

  // A case that breaks reaches the push_back at the end; a case that returns drops the event, so
  // nothing half filled gets into `out`.
  void translate(const SDL_Event& e, std::vector<PlatformEvent>& out) {
    PlatformEvent p;
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        p.type = PlatformEventType::Quit;
        break;
      // Going to the background on a phone is reported like losing window focus on a desktop, so
      // listeners handle one pair of events.
      case SDL_APP_WILLENTERBACKGROUND:
        p.type = PlatformEventType::FocusLost;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        p.type = PlatformEventType::FocusGained;
        break;
      case SDL_APP_LOWMEMORY:
        p.type = PlatformEventType::LowMemory;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (!window_) return;
            // width() and height() return cached values, so the refresh has to come first. They
            // are in drawable pixels, whereas the sizes in SDL's event are in window coordinates.
            window_->refreshSize();
            p.type = PlatformEventType::Resized;
            p.width = window_->width();
            p.height = window_->height();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST: p.type = PlatformEventType::FocusLost; break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: p.type = PlatformEventType::FocusGained; break;
          case SDL_WINDOWEVENT_CLOSE: p.type = PlatformEventType::Quit; break;
          default: return;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        p.type = e.type == SDL_KEYDOWN ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
        // The name comes from the keycode, so it follows the keyboard layout, not the physical key
        // position. SDL gives an empty name for a key it cannot name, and such events are dropped
        // below.
        p.key = SDL_GetKeyName(e.key.keysym.sym);
        p.repeat = e.key.repeat != 0;
        if (p.key.empty()) return;
        break;
      case SDL_TEXTINPUT:
        p.type = PlatformEventType::TextInput;
        p.text = e.text.text;
        break;
      case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // fingers arrive as finger events
        p.type = PlatformEventType::MouseMotion;
        p.position = toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        const float sx = window_ ? window_->pixelsPerPoint() : 1;
        // A movement needs the scale and the flipped y but not the height offset: yrel 3 (down) at
        // 2 pixels per point gives -6.
        p.delta = {static_cast<float>(e.motion.xrel) * sx, -static_cast<float>(e.motion.yrel) * sx};
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        p.type = e.type == SDL_MOUSEBUTTONDOWN ? PlatformEventType::MouseDown : PlatformEventType::MouseUp;
        // Extra buttons, such as the side buttons of a mouse, produce no event.
        if (e.button.button == SDL_BUTTON_LEFT) p.button = MouseButton::Left;
        else if (e.button.button == SDL_BUTTON_RIGHT) p.button = MouseButton::Right;
        else if (e.button.button == SDL_BUTTON_MIDDLE) p.button = MouseButton::Middle;
        else return;
        p.position = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse, already reported
        p.type = e.type == SDL_FINGERDOWN ? PlatformEventType::FingerDown
                 : e.type == SDL_FINGERUP ? PlatformEventType::FingerUp
                                          : PlatformEventType::FingerMove;
        // The finger's last event passes true, which frees the id only after it has been read, so
        // FingerUp carries the same id as its FingerDown.
        p.pointerId = fingerId(e.tfinger.fingerId, e.type == SDL_FINGERUP);
        // Finger positions are 0..1 across the window, from its top-left.
        const float w = window_ ? static_cast<float>(window_->width()) : 1;
        const float h = window_ ? static_cast<float>(window_->height()) : 1;
        // In an 800 x 600 window, (0.25, 0.25) becomes (200, 450). With no window both sizes are
        // 1, so the position stays in 0..1 with y flipped.
        p.position = {e.tfinger.x * w, (1 - e.tfinger.y) * h};
        p.delta = {e.tfinger.dx * w, -e.tfinger.dy * h};
        break;
      }
      case SDL_CONTROLLERDEVICEADDED: {
        if (!settings_.gameControllers) return;
        SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
        if (!pad) return;
        // `which` is a device index in the added event but an instance id in the removed, axis and
        // button events. The instance id is therefore looked up here and used both as the map key
        // and as p.pad, so later events match.
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        pads_[id] = pad;
        p.type = PlatformEventType::PadAdded;
        p.pad = id;
        Log::info(std::string("input: game controller ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
        break;
      }
      case SDL_CONTROLLERDEVICEREMOVED:
        // Only a controller found in the map is closed, but PadRemoved is sent either way.
        if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
          SDL_GameControllerClose(it->second);
          pads_.erase(it);
        }
        p.type = PlatformEventType::PadRemoved;
        p.pad = e.cdevice.which;
        break;
      case SDL_CONTROLLERAXISMOTION: {
        p.type = PlatformEventType::PadAxis;
        p.pad = e.caxis.which;
        p.axis = padAxis(e.caxis.axis);
        // SDL's range is -32768..32767, so the lowest value divides to just under -1 and is
        // clamped. Clamping before the y flip keeps the flipped value from exceeding 1.
        float v = static_cast<float>(e.caxis.value) / 32767.0f;
        if (v < -1) v = -1;
        // SDL's stick y runs down; ours runs up.
        if (p.axis == PadAxis::LeftY || p.axis == PadAxis::RightY) v = -v;
        p.value = v;
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        p.type = e.type == SDL_CONTROLLERBUTTONDOWN ? PlatformEventType::PadButtonDown : PlatformEventType::PadButtonUp;
        p.pad = e.cbutton.which;
        p.padButton = padButton(e.cbutton.button);
        break;
      default:
        return;
    }
    out.push_back(std::move(p));
  }

  // Small stable ids for SDL's finger ids, from 1; freed when the finger lifts.
  int fingerId(SDL_FingerID finger, bool lifting) {
    int id = 0;
    if (auto it = fingers_.find(finger); it != fingers_.end()) {
      id = it->second;
    } else {
      // Takes the lowest id no lowered finger holds: with 1, 2 and 3 down, lifting 2 makes the
      // next new finger 2. The map only holds fingers that are down, so the search stays short.
      id = 1;
      while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
      fingers_[finger] = id;
    }
    if (lifting) fingers_.erase(finger);
    return id;
  }

  SdlPlatformSettings settings_;
  // Null until createWindow succeeds; the code that uses it checks for that.
  SdlWindow* window_ = nullptr;
  // Open controllers by instance id, each closed on removal or in the destructor.
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace

// Reads only the environment and leaves SDL untouched, so it can be called before
// createSdlPlatform.
bool sdlDisplayAvailable() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)  // a phone, or the page's canvas
  return true;
#else
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as not set.
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
#endif
}

Result<std::unique_ptr<Platform>> createSdlPlatform(const SdlPlatformSettings& settings) {
  // Touch and mouse stay separate: UiInput gets each pointer once.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // Hints are set ahead of SDL_Init so that they are in place when the subsystems start.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Stops SDL from asking an X11 window manager to bypass the compositor for the window.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Before the window exists: the platform asks for these orientations when it is made.
  if (!settings.orientations.empty()) SDL_SetHint(SDL_HINT_ORIENTATIONS, settings.orientations.c_str());
  Uint32 flags = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  // Without this subsystem SDL sends no controller events; translate checks the same setting
  // before it opens a pad.
  if (settings.gameControllers) flags |= SDL_INIT_GAMECONTROLLER;
  if (SDL_Init(flags) != 0) return Result<std::unique_ptr<Platform>>::fail(std::string("SDL: ") + SDL_GetError());
  return std::unique_ptr<Platform>(std::make_unique<SdlPlatform>(settings));
}

// Keeps SDL's order, which is the user's order of preference. A locale with a country gives
// "en_US", one without gives "en"; the list is empty when SDL cannot tell.
std::vector<std::string> sdlPreferredLocales() {
  std::vector<std::string> out;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return out;
  // The array ends with an entry whose language is null. It is one allocation, so the single
  // SDL_free below releases the strings too, after they have been copied.
  for (const SDL_Locale* l = locales; l->language; ++l)
    out.push_back(std::string(l->language) + (l->country ? std::string("_") + l->country : std::string()));
  SDL_free(locales);
  return out;
}

}  // namespace eng
