/*
 * Ties the clip library, the backend and the listener to one world. The constructor guarantees a
 * non-null backend, so the other methods use it unchecked. Both start() and afterUpdate() move the
 * backend to the world's unscaled time, and start() also notes the scene-load count that the
 * memory-pressure callback later compares.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

AudioService::AudioService(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
  if (auto st = backend_->open(); !st) {
    Log::warning("Audio device unavailable (" + st.error() + "); sound is off");
    backend_ = std::make_unique<NullAudioBackend>();
    (void)backend_->open();
  }
}

AudioService::~AudioService() { backend_->close(); }

AudioService& AudioService::install(World& world, std::unique_ptr<AudioBackend> backend) {
  if (auto* existing = world.service<AudioService>()) return *existing;
  return world.addService(std::make_unique<AudioService>(std::move(backend)));
}

VoiceId AudioService::start(World& world, const AudioClip& clip, const VoiceSettings& settings) {
  backend_->update(world.time().unscaledTime);
  // Noted before the backend answers, so a start that yields no voice counts too.
  lastStarted_[&clip] = MemoryPressure::of(world).sceneLoads();
  return backend_->start(clip, settings);
}

void AudioService::afterUpdate(World& world) {
  backend_->update(world.time().unscaledTime);
  // Registered on the first frame, since the constructor has no world to ask.
  if (!pressure_) {
    World* w = &world;  // this service's own world, which outlives it
    pressure_ = MemoryPressure::of(world).addCache([this, w] {
      const std::uint64_t loads = MemoryPressure::of(*w).sceneLoads();
      return clips_.releaseSamples([&](const AudioClip& clip) {
        auto it = lastStarted_.find(&clip);
        // A clip last started at count 2 is kept while the count is 2 and may be released from 3
        // on; one never started may go at once.
        return it == lastStarted_.end() || it->second < loads;
      });
    });
  }
}

SpatialMix spatialMix(Vector3 listenerPosition, Vector3 listenerRight, Vector3 source, const SpatialSettings& s) {
  const float blend = std::clamp(s.blend, 0.0f, 1.0f);
  if (blend == 0) return {};
  // These two floors keep both divisions below away from zero, even with equal or zero distances.
  const float minD = std::max(s.minDistance, 0.01f);
  const float maxD = std::max(s.maxDistance, minD + 0.01f);
  const Vector3 to = source - listenerPosition;
  const float d = to.length();
  const float rolloff = minD / std::max(d, minD);
  const float fade = std::clamp((maxD - d) / (maxD - minD), 0.0f, 1.0f);
  const float pan = d > 1e-4f ? std::clamp(dot(to, listenerRight) / d, -1.0f, 1.0f) : 0.0f;
  // With distances 1 and 20, a source 2 m away has rolloff 0.5 and fade 18/19, so the gain is
  // about 0.47 at blend 1 and 0.74 at blend 0.5.
  return {1 + (rolloff * fade - 1) * blend, pan * blend};
}

void AudioService::setListener(AudioListener* listener) { listener_ = listener; }

SpatialMix AudioService::spatialMixAt(Vector3 position, const SpatialSettings& s) const {
  AudioListener* l = listener_.get();
  // A disabled or inactive listener counts as none, which gives gain 1 and pan 0.
  if (!l || !l->isActiveAndEnabled()) return {};
  const Transform& t = l->transform();
  return spatialMix(t.position(), t.right(), position, s);
}

}  // namespace eng
