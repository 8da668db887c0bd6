/*
 * Maps a pointer's x across the slider's screen rect to a normalised value: 150 on a rect from 100
 * to 300 gives 0.25.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

void Slider::seek(const PointerEvent& e) {
  if (!acceptsInput()) return;
  auto* rt = getComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->screenRect();
  if (r.width <= 0) return;
  setNormalizedValue((e.position.x - r.x) / r.width);
}

}  // namespace eng::ui
