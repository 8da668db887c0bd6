// Screen: the display the screen-space canvases lay out on. The platform layer fills it (and
// refills it on rotation or resize) through UiSystem::setScreen; tests inject their own.
//
// Screen pixels have their origin at the lower-left corner of the display and y up, the same
// orientation as canvas units; the platform layer flips its top-left touch coordinates.
#pragma once
#include "engine/ui/Rect.h"

namespace eng::ui {

struct Screen {
  // Display size in physical pixels.
  int width = 1080;
  int height = 1920;
  // The part of the display not covered by notches, rounded corners or system bars, in
  // pixels. An empty rect means the whole display is safe.
  Rect safeArea{};
  // Physical pixels per density-independent point (1 at 160 dpi; about 3 on current phones).
  float density = 1;

  Rect fullRect() const { return {0, 0, static_cast<float>(width), static_cast<float>(height)}; }
  // The safe area, or the whole display when none is set.
  Rect safeRect() const { return safeArea.isEmpty() ? fullRect() : safeArea; }
};

}  // namespace eng::ui
