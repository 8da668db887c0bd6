// Window: the game's one window and its drawing surface (an OpenGL ES 3.0 context with the
// SDL platform). Created by Platform::createWindow; the game loop owns it. Sizes are drawable
// pixels, the units of ui::Screen.
#pragma once
#include <string>

namespace eng {

struct WindowSettings {
  std::string title = "Tiptoe";
  int width = 1280, height = 720;  // window size, screen coordinates
  bool fullscreen = false;         // borderless full screen on the current display
  bool resizable = true;
  bool hidden = false;             // never shown: offscreen rendering (screenshots, tests)
  bool vsync = true;               // present in step with the display
};

class Window {
 public:
  virtual ~Window() = default;

  // Drawable size in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Pixels per density-independent point (1 at 160 dpi on a phone; the HiDPI ratio on a
  // desktop, so a normal monitor reads 1).
  virtual float density() const = 0;

  virtual bool fullscreen() const = 0;
  virtual void setFullscreen(bool on) = 0;
  void toggleFullscreen() { setFullscreen(!fullscreen()); }

  // Hides the cursor and reports relative motion only (mouse look). Fails quietly where the
  // system has no mouse capture.
  virtual void setMouseCaptured(bool captured) = 0;
  virtual bool mouseCaptured() const = 0;

  // Text input on (a field has the keyboard focus): text events flow, and a phone shows its
  // on-screen keyboard. Off by default.
  virtual void setTextInput(bool on) { textInput_ = on; }
  bool textInput() const { return textInput_; }

  // True when the swap interval could be set.
  virtual bool setVsync(bool on) = 0;
  // Shows the drawn frame.
  virtual void present() = 0;

 protected:
  bool textInput_ = false;
};

}  // namespace eng
