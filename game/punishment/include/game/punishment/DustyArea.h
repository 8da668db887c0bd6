// DustyArea: one dirty spot of the punishment. While the player aims at it with the mop in
// the hand, its sprite's alpha falls by the physics step / 2 s (/ 1.15 s with fast cleaning);
// at 0.1 or less the spot counts as cleaned (GameManager::ReduceCleanable) and hides. Aiming
// can stop and resume; the alpha left stays. The punishment makes it opaque again.
#pragma once
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "game/interaction/GenericInteraction.h"

namespace Tamsel {

class DustyArea : public GenericInteraction {
 public:
  static constexpr float kSlowSeconds = 2.0f;   // divides the step: alpha lost per aimed step
  static constexpr float kFastSeconds = 1.15f;  // the same with fast cleaning
  static constexpr float kCleanAlpha = 0.1f;    // at or below: cleaned

  eng::Ref<eng::SpriteRenderer> sprite;  // its alpha is the dirt left

  // Cleans (true) as described above; never touches the crosshair or the action button.
  void Interact(bool _status) override;
  void PerformTask() override {}

  static void Bind(eng::TypeBuilder<DustyArea>& t);

 private:
  eng::Color c;  // the last colour written to the sprite
};

}  // namespace Tamsel
