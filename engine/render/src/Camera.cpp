#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace eng {

float Camera::verticalFieldOfView(float aspect) const {
  if (keepWidthBelowAspect <= 0 || aspect <= 0 || aspect >= keepWidthBelowAspect) return fieldOfView;
  // The half-width the view has at the kept ratio, over this screen's narrower one.
  const float halfTan = std::tan(fieldOfView * 0.5f * mathf::kDeg2Rad) * keepWidthBelowAspect / aspect;
  const float opened = 2 * std::atan(halfTan) * mathf::kRad2Deg;
  return std::clamp(opened, fieldOfView, std::max(fieldOfView, maxFieldOfView));
}

}  // namespace eng
