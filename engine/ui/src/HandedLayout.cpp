/*
 * Mirrors its object's RectTransform left to right for left-handed controls, reapplying only when
 * the controls' revision changes.
 */
#include "engine/ui/HandedLayout.h"

#include "engine/core/GameObject.h"
#include "engine/input/PlayerControls.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

void HandedLayout::Awake() { Update(); }

void HandedLayout::Update() {
  auto& controls = PlayerControls::of(world());
  if (seen_ == controls.revision) return;
  seen_ = controls.revision;
  apply(controls.leftHanded);
}

void HandedLayout::apply(bool left) {
  auto* rt = getComponent<RectTransform>();
  if (!rt) return;
  // Captured once, before the first write, so repeated switches never mirror an already mirrored
  // layout.
  if (!captured_) {
    anchorMin_ = rt->anchorMin;
    anchorMax_ = rt->anchorMax;
    pivot_ = rt->pivot;
    position_ = rt->anchoredPosition;
    captured_ = true;
  }
  mirrored_ = left;
  if (!left) {
    rt->anchorMin = anchorMin_;
    rt->anchorMax = anchorMax_;
    rt->pivot = pivot_;
    rt->anchoredPosition = position_;
    return;
  }
  // Min and max trade places to stay in order: anchors 0.7 to 0.9 become 0.1 to 0.3.
  rt->anchorMin = {1 - anchorMax_.x, anchorMin_.y};
  rt->anchorMax = {1 - anchorMin_.x, anchorMax_.y};
  rt->pivot = {1 - pivot_.x, pivot_.y};
  rt->anchoredPosition = {-position_.x, position_.y};
}

}  // namespace eng::ui
