#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

// Bases come before the types derived from them.
void registerAudioTypes(TypeRegistry& r) {
  r.add<AudioSource>("AudioSource", "plays clips through the world's AudioService");
  r.add<AudioListener>("AudioListener", "the ears of positional sound, on the player's camera");
}

}  // namespace eng
