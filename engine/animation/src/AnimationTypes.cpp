#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

// Bases come before the types derived from them.
void registerAnimationTypes(TypeRegistry& r) {
  r.add<Animator>("Animator", "named bool parameters and state clips");
}

}  // namespace eng
