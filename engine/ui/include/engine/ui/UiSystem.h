// UiSystem: the world's UI service: the current Screen that screen-space canvases lay out on,
// and the pointer and keyboard routing (UiInput). Created on first use by UiSystem::of; the
// platform layer calls it once at start-up (so it never appears while the World walks its
// services), sets the screen and feeds input. Tests inject both.
#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiInput.h"

namespace eng::ui {

class WantsPointer;

class UiSystem : public WorldService {
 public:
  explicit UiSystem(World& world) : world_(world), input_(world) {}

  // The world's UI service, added to it the first time it is asked for.
  static UiSystem& of(World& world);

  const Screen& screen() const { return screen_; }
  // Takes effect at once: every rect is computed from the current screen when read.
  void setScreen(const Screen& screen) { screen_ = screen; }

  // Screen pixels up from the bottom of the display that something drawn over the game takes
  // (a bottom ad banner); 0 while nothing does. Kept apart from the Screen, which the platform
  // refills on rotation. A SafeArea fits above it, so no control lies under the banner.
  float bottomCover() const { return bottomCover_; }
  void setBottomCover(float pixels) { bottomCover_ = pixels > 0 ? pixels : 0; }

  // The boxes drawn over the game (ad views), in screen pixels; AvoidCovers keeps clear of them.
  const std::vector<Rect>& covers() const { return covers_; }
  void setCovers(std::vector<Rect> boxes) { covers_ = std::move(boxes); }

  UiInput& input() { return input_; }

  // Width of a line of text in canvas units at `fontSize`, for widgets that fit text to their
  // box (an input field's scrolling). The renderer puts in its font's measure; without one
  // (headless) every character counts 0.55 of the size, CJK and emoji a whole size.
  using TextMeasure = std::function<float(std::string_view utf8, float fontSize)>;
  bool hasTextMeasure() const { return static_cast<bool>(measure_); }
  void setTextMeasure(TextMeasure m) { measure_ = std::move(m); }
  float textWidth(std::string_view utf8, float fontSize) const;

  // --- Panels that cover play (WantsPointer; the rule is stated there) ----------------------
  // Called by WantsPointer as it comes up and goes down.
  void panelOpened(WantsPointer& panel);
  void panelClosed(WantsPointer& panel);
  bool panelUp() const { return !panels_.empty(); }
  // The open panels, bottom first (the order they are drawn in); the last is the topmost.
  std::vector<WantsPointer*> openPanels() const;
  // The panel drawn on top of the others; null when none is up.
  WantsPointer* topPanel() const;
  // Whether keys may act on `object` now: no panel is up, or it lies in the topmost one.
  bool keysReach(const GameObject& object) const;
  // Play was interrupted (the child was caught): hides every open task panel at once.
  void closeTaskPanels();

 private:
  World& world_;
  TextMeasure measure_;
  std::vector<Ref<WantsPointer>> panels_;  // open, in the order they came up
  Screen screen_;
  float bottomCover_ = 0;
  std::vector<Rect> covers_;
  UiInput input_;
};

}  // namespace eng::ui
