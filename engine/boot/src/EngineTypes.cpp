/*
 * Fills one registry by passing it to each module's own registration function in turn.
 */
#include "engine/boot/EngineTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/gfx/GfxTypes.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/player/PlayerTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneTypes.h"
#include "engine/ui/UiTypes.h"

namespace eng {

void registerEngineTypes(TypeRegistry& r) {
  // The sequence carries the base-first rule, so a new module's call belongs after those of the
  // modules whose types it derives from.
  registerAnimationTypes(r);
  registerAudioTypes(r);
  registerRenderTypes(r);
  registerGfxTypes(r);
  registerSceneTypes(r);
  registerPhysicsTypes(r);
  registerPlayerTypes(r);
  registerNavigationTypes(r);
  registerUiTypes(r);
}

}  // namespace eng
