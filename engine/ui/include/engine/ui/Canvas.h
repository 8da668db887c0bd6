// Canvas: the root of a UI tree. A screen-space canvas covers the display and turns canvas
// units into screen pixels with a scale factor chosen by its scale mode; a world-space canvas
// (zone bars over the level) is placed in the world by its GameObject's Transform and takes no
// taps. A Canvas with no Canvas above it is a root; a nested one is laid out like any other
// rect and can override the root's sort order for its subtree.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Screen.h"

namespace eng::ui {

enum class CanvasScaleMode {
  // Canvas units are screen pixels times 1 / scaleFactor.
  ConstantPixelSize = 0,
  // Canvas units follow the reference resolution (the usual phone setup).
  ScaleWithScreenSize = 1,
  // Canvas units are density-independent points times 1 / scaleFactor.
  ConstantPhysicalSize = 2,
};

// How ScaleWithScreenSize fits the reference resolution to a screen of another shape.
enum class CanvasMatchMode {
  // Blends matching the width and the height by matchWidthOrHeight.
  MatchWidthOrHeight = 0,
  // The canvas is never smaller than the reference on either axis: a layout that fits the
  // reference fits every screen shape, portrait included, with room to spare on one axis.
  Expand = 1,
  // The canvas is never larger than the reference on either axis.
  Shrink = 2,
};

class Canvas : public Component {
 public:
  // Placed in the world by this object's Transform instead of covering the screen.
  bool worldSpace = false;
  // Higher sort orders draw on top and are hit first; ties go to the later canvas in the
  // hierarchy. A nested canvas uses it only with overrideSorting.
  int sortOrder = 0;
  bool overrideSorting = false;

  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  // Design size in canvas units (ScaleWithScreenSize).
  Vector2 referenceResolution{1080, 1920};
  CanvasMatchMode screenMatchMode = CanvasMatchMode::MatchWidthOrHeight;
  // 0 matches the width, 1 the height, between blends them logarithmically (MatchWidthOrHeight).
  float matchWidthOrHeight = 0.5f;
  // Extra multiplier on screen pixels per canvas unit (ConstantPixelSize, ConstantPhysicalSize).
  float scaleFactor = 1;

  // True when no Canvas is above this one.
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Screen pixels per canvas unit for a screen-space root; 1 for a world-space one.
  float effectiveScale() const;
  // The canvas rect's size in canvas units. A screen-space root: the screen over
  // effectiveScale(); a world-space root: its RectTransform's sizeDelta (the reference
  // resolution without one); a nested canvas: its laid-out rect.
  Vector2 size() const;
  // The sort order that applies to this canvas's widgets.
  int effectiveSortOrder() const;
  // The screen this canvas lays out on (the world's UiSystem).
  const Screen& screen() const;
  // A world-space canvas's point (canvas units from its lower-left) in the world.
  Vector3 toWorld(Vector2 canvasPoint) const;

  static void Bind(TypeBuilder<Canvas>& t);
};

}  // namespace eng::ui

// The names scene data and the dump use (the numbers are read too).
template <>
struct eng::EnumNames<eng::ui::CanvasScaleMode> {
  static constexpr EnumName<eng::ui::CanvasScaleMode> values[] = {
      {eng::ui::CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
      {eng::ui::CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"},
      {eng::ui::CanvasScaleMode::ConstantPhysicalSize, "ConstantPhysicalSize"}};
};
template <>
struct eng::EnumNames<eng::ui::CanvasMatchMode> {
  static constexpr EnumName<eng::ui::CanvasMatchMode> values[] = {
      {eng::ui::CanvasMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
      {eng::ui::CanvasMatchMode::Expand, "Expand"},
      {eng::ui::CanvasMatchMode::Shrink, "Shrink"}};
};
