// AudioService: the world's sound. Owns the clip library and the backend, and keeps the
// backend on the world's unscaled clock each frame (after Update, before LateUpdate).
// AudioSource components reach it through World::service<AudioService>().
#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/World.h"

namespace eng {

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

 private:
  AudioClipLibrary clips_;
  std::unique_ptr<AudioBackend> backend_;
};

}  // namespace eng
