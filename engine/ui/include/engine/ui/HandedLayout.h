// HandedLayout: puts an on-screen control on the other side of the screen while the player's
// controls are left-handed (PlayerControls::leftHanded): its anchors, pivot and offset are
// mirrored about the middle of its parent, so a stick at the lower left moves to the lower
// right. The scene's layout is the right-handed one; it is kept and restored on a switch back.
// Follows a change of the setting in the same frame's Update, or when the control is shown
// again (a hidden control does not update).
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector3.h"

namespace eng::ui {

class HandedLayout : public Component {
 public:
  void Awake() override;
  void OnEnable() override { Update(); }
  void Update() override;
  bool mirrored() const { return mirrored_; }

  static void Bind(TypeBuilder<HandedLayout>& t) { (void)t; }

 private:
  void apply(bool left);
  bool captured_ = false;
  Vector2 anchorMin_, anchorMax_, pivot_, position_;
  bool mirrored_ = false;
  std::uint64_t seen_ = 0;
};

}  // namespace eng::ui
