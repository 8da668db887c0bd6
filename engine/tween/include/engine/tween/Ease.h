// Ease: the easing curves a tween maps its progress through. Evaluated by the tween service
// once per tween per frame; callers may use evaluateEase for their own curves too.
#pragma once

namespace eng {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,  // the default for every tween
  InOutQuad,
  InBack,   // pulls back below 0 before it starts
  OutBack,  // overshoots above 1 before it settles
};

// Overshoot of the back curves: about 10% past the end.
inline constexpr float kBackOvershoot = 1.70158f;

// Maps progress t in [0, 1] to eased progress. 0 maps to 0 and 1 to 1 exactly; the back
// curves leave [0, 1] in between.
float evaluateEase(Ease ease, float t);

}  // namespace eng
