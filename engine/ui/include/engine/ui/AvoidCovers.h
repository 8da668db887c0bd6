// AvoidCovers: keeps its object's rect clear of what lies over the game (the ad boxes the ads
// package draws, UiSystem::covers) and inside the screen's safe area, above a bottom banner.
// While the rect as laid out already lies there it is left alone. Otherwise the layout takes
// the largest free part of the parent's rect: the rect moves into it and, where it does not
// fit, a stretched rect gives up its extra size down to `minSize` and then the whole rect
// shrinks evenly (children, text and hit areas with it), never grows; on an axis with a
// minSize it then fills the free part (a HUD keeps its controls on the free part's edges).
// Part of the layout, so a new cover, screen or rotation applies at once. With contentOnly,
// the object's own rect (a page's backdrop) stays where it is and only the frame its children
// are laid out in moves.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector3.h"

namespace eng::ui {

class AvoidCovers : public Component {
 public:
  // Canvas units the rect needs before it shrinks; 0 on an axis: its laid-out size.
  Vector2 minSize{0, 0};
  // Canvas units kept free between the rect and a cover.
  float margin = 8;
  // The object's own rect stays; only its children's frame moves and shrinks.
  bool contentOnly = false;
  // Canvas units along the parent's left and bottom edges (reserveMin) and its right and top
  // edges (reserveMax) that the rect keeps off, as it keeps off a cover: a dialog stays clear
  // of the HUD's controls along the screen's edges. 0: none.
  Vector2 reserveMin{0, 0};
  Vector2 reserveMax{0, 0};
  // Size (canvas units) of the layout the reserved edges belong to, as that layout's own
  // AvoidCovers minSize: in a free part smaller than this, that layout shrinks evenly and the
  // reserve with it. 0: the reserve never shrinks.
  Vector2 reserveFor{0, 0};

  static void Bind(TypeBuilder<AvoidCovers>& t) {
    t.field("minSize", &AvoidCovers::minSize, "size (canvas units) a stretched rect keeps before it shrinks; 0: its own")
        .field("margin", &AvoidCovers::margin, "canvas units kept between the rect and a cover").range(0, 1000)
        .field("contentOnly", &AvoidCovers::contentOnly, "the object's own rect stays; only its children move and shrink")
        .field("reserveMin", &AvoidCovers::reserveMin, "canvas units kept off along the left and bottom edges of each free part")
        .field("reserveMax", &AvoidCovers::reserveMax, "canvas units kept off along the right and top edges of each free part")
        .field("reserveFor", &AvoidCovers::reserveFor, "size of the layout the reserve belongs to; a smaller free part shrinks the reserve with it");
  }
};

}  // namespace eng::ui
