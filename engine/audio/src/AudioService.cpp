#include "engine/audio/AudioService.h"

#include "engine/audio/NullAudioBackend.h"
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
  return backend_->start(clip, settings);
}

void AudioService::afterUpdate(World& world) { backend_->update(world.time().unscaledTime); }

}  // namespace eng
