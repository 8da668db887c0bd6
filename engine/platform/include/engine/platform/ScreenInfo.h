// ScreenInfo: the screen's size, safe area and density. The window layer sets it at start
// and on every resize or rotation; gameplay and the ads package read it. Tests set it to pose
// a device. Registered in the world as a service.
#pragma once
#include "engine/core/World.h"

namespace eng {

// Pixels, origin at the lower-left corner of the display, y up (as ui::Screen).
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

struct ScreenState {
  int width = 1080;      // pixels
  int height = 1920;     // pixels
  ScreenRect safeArea;   // pixels clear of notches and rounded corners; empty: the whole screen
  float density = 3;     // pixels per density-independent unit (1 is 160 dpi)
};

class ScreenInfo final : public WorldService {
 public:
  explicit ScreenInfo(ScreenState state = {}) { set(state); }

  int width() const { return state_.width; }
  int height() const { return state_.height; }
  ScreenRect safeArea() const { return state_.safeArea; }
  float density() const { return state_.density; }
  float dpi() const { return state_.density * 160; }
  const ScreenState& state() const { return state_; }

  void set(ScreenState state) {
    if (state.safeArea.width <= 0 || state.safeArea.height <= 0)
      state.safeArea = {0, 0, static_cast<float>(state.width), static_cast<float>(state.height)};
    state_ = state;
  }

 private:
  ScreenState state_;
};

}  // namespace eng
