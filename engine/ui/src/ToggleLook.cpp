/*
 * Each LateUpdate picks the sprite of the Image beside it from a toggle's state, searching this
 * object and its ancestors while no toggle is set.
 */
#include "engine/ui/ToggleLook.h"

#include "engine/core/GameObject.h"

namespace eng::ui {

void ToggleLook::LateUpdate() {
  if (!toggle)
    for (Transform* t = &transform(); t && !toggle; t = t->parent())
      if (auto* found = t->gameObject().getComponent<Toggle>()) toggle = Ref<Toggle>(found);
  const Toggle* tg = toggle.get();
  auto* img = getComponent<Image>();
  if (tg && img) img->sprite = tg->isOn() ? onSprite : offSprite;
}

}  // namespace eng::ui
