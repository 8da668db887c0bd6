#include "engine/scene/SceneTypes.h"

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/PlayableDirector.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

// Bases come before the types derived from them.
void registerSceneTypes(TypeRegistry& r) {
  r.add<ParticleSystem>("ParticleSystem", "effect that plays for a duration or loops");
  r.add<PlayableDirector>("PlayableDirector", "timeline player in game time");
}

}  // namespace eng
