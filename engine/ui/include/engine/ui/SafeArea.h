// SafeArea: fits its object's RectTransform to the screen's safe area (clear of notches and
// system bars), so the HUD and menus placed under it stay tappable. The fit is part of the
// layout: on the fitted axes the RectTransform's anchors and offsets are ignored, and a new
// screen (rotation, resize) re-fits at once. Its bottom edge also keeps above the part of the
// screen a bottom ad banner takes while one is shown (UiSystem::bottomCover).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace eng::ui {

class SafeArea : public Component {
 public:
  bool fitHorizontal = true;
  bool fitVertical = true;

  static void Bind(TypeBuilder<SafeArea>& t) {
    t.field("fitHorizontal", &SafeArea::fitHorizontal, "fit the left and right edges")
        .field("fitVertical", &SafeArea::fitVertical, "fit the bottom and top edges");
  }
};

}  // namespace eng::ui
