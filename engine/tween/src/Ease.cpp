/*
 * Computes each curve as a polynomial in t, keeping no state and not clamping t.
 */
#include "engine/tween/Ease.h"

namespace eng {

float evaluateEase(Ease ease, float t) {
  constexpr float c1 = kBackOvershoot;
  constexpr float c3 = c1 + 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InBack:
      return t * t * (c3 * t - c1);
    case Ease::OutBack: {
      // At t = 1, u is 0 and the result exactly 1; at t = 0.5 it is about 1.09.
      const float u = t - 1.0f;
      return 1.0f + u * u * (c3 * u + c1);
    }
  }
  return t;
}

}  // namespace eng
