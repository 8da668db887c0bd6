#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

// Bases come before the types derived from them.
void registerAudioTypes(TypeRegistry& r) {
  r.add<AudioSource>("AudioSource", "plays clips through the world's AudioService");
}

}  // namespace eng
