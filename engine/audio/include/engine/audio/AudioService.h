// AudioService: the world's sound. Owns the clip library and the backend, and keeps the
// backend on the world's unscaled clock each frame (after Update, before LateUpdate).
// AudioSource components reach it through World::service<AudioService>().
// Under memory pressure (MemoryPressure) it drops the rendered samples of the clips that have
// not started since the latest scene load; they are rendered again if played later.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/MemoryPressure.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"

namespace eng {

class AudioListener;

// How a positional source is heard, from its settings on the AudioSource.
struct SpatialSettings {
  float blend = 0;          // 0 plain stereo .. 1 fully positional
  float minDistance = 1;    // metres: full volume within
  float maxDistance = 20;   // metres: silent beyond
};

// What the listener makes of a source: a gain factor and a pan.
struct SpatialMix {
  float gain = 1;  // 0..1, multiplies the voice's volume
  float pan = 0;   // -1 left .. 1 right
};

// The listener's view of a point: the gain falls off as minDistance / distance and fades to
// silence at maxDistance; the pan is the side the point lies on, seen from the listener's
// right vector, so a source straight ahead, behind or above is centred. `blend` mixes that
// with plain stereo (gain 1, pan 0).
SpatialMix spatialMix(Vector3 listenerPosition, Vector3 listenerRight, Vector3 source, const SpatialSettings& s);

class AudioService final : public WorldService {
 public:
  // Opens `backend` (null: a NullAudioBackend). A backend that fails to open is replaced by
  // a NullAudioBackend with a warning, so the game runs on without sound.
  explicit AudioService(std::unique_ptr<AudioBackend> backend = nullptr);
  ~AudioService() override;

  // Adds an AudioService to `world`, or returns the one it has (then `backend` is unused).
  static AudioService& install(World& world, std::unique_ptr<AudioBackend> backend = nullptr);

  AudioClipLibrary& clips() { return clips_; }
  const AudioClipLibrary& clips() const { return clips_; }
  AudioBackend& backend() { return *backend_; }
  const AudioBackend& backend() const { return *backend_; }

  // Starts a voice now: the backend is first brought to the world's unscaled time, so a
  // voice started mid-frame is not credited with that frame's time.
  VoiceId start(World& world, const AudioClip& clip, const VoiceSettings& settings);

  void afterUpdate(World& world) override;

  // The listener positional sound is heard from (the player's camera); null: none.
  AudioListener* listener() const { return listener_.get(); }
  void setListener(AudioListener* listener);
  // How a source at `position` sounds now; plain stereo when there is no listener.
  SpatialMix spatialMixAt(Vector3 position, const SpatialSettings& s) const;

 private:
  AudioClipLibrary clips_;
  std::unique_ptr<AudioBackend> backend_;
  Ref<AudioListener> listener_;
  // The scene-load count when each clip last started a voice (MemoryPressure::sceneLoads).
  std::unordered_map<const AudioClip*, std::uint64_t> lastStarted_;
  MemoryPressure::Handle pressure_;
};

}  // namespace eng
