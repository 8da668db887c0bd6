#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

void AudioSource::Bind(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip_, "main clip, by name in the clip library; null: none")
      .field("loop", &AudioSource::loop_, "the main clip starts over at its end")
      .field("volume", &AudioSource::volume_, "linear gain").range(0, 1)
      .field("mute", &AudioSource::mute_, "silences the source; voices keep their time")
      .field("playOnAwake", &AudioSource::playOnAwake_, "plays the clip whenever the source is enabled")
      .method("Play", &AudioSource::play)
      .method("Stop", &AudioSource::stop)
      .method("Pause", &AudioSource::pause)
      .method("UnPause", &AudioSource::unPause);
}

AudioService* AudioSource::service() const {
  AudioService* s = world().service<AudioService>();
  if (!s && !warnedNoService_) {
    warnedNoService_ = true;
    Log::warning("AudioSource on '" + gameObject().path() + "': the world has no AudioService; the source is silent");
  }
  return s;
}

void AudioSource::OnEnable() {
  volume_ = std::clamp(volume_, 0.0f, 1.0f);
  if (playOnAwake_ && clip_) play();
}

void AudioSource::OnDisable() { stop(); }

void AudioSource::setClip(AudioClipRef clip) {
  if (clip == clip_) return;
  clip_ = clip;
  if (voice_ == kNoVoice) return;
  if (auto* s = service()) s->backend().stop(voice_);
  voice_ = kNoVoice;
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  if (auto* s = voice_ != kNoVoice ? service() : nullptr) s->backend().setLoop(voice_, loop);
}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  auto* s = service();
  if (!s) return;
  if (voice_ != kNoVoice) s->backend().setVolume(voice_, gain(1));
  for (auto& o : oneShots_) s->backend().setVolume(o.voice, gain(o.scale));
}

void AudioSource::setMute(bool mute) {
  mute_ = mute;
  setVolume(volume_);
}

void AudioSource::play() {
  if (paused_) return unPause();
  if (!clip_) return;
  if (!isActiveAndEnabled()) {
    Log::warning("Can not play a disabled audio source");
    return;
  }
  auto* s = service();
  if (!s) return;
  if (voice_ != kNoVoice) s->backend().stop(voice_);
  voice_ = s->start(world(), *clip_.get(), {gain(1), loop_});
}

void AudioSource::stop() {
  paused_ = false;
  if (voice_ == kNoVoice && oneShots_.empty()) return;
  if (auto* s = service()) {
    if (voice_ != kNoVoice) s->backend().stop(voice_);
    for (auto& o : oneShots_) s->backend().stop(o.voice);
  }
  voice_ = kNoVoice;
  oneShots_.clear();
}

void AudioSource::pause() {
  if (paused_ || !isPlaying()) return;
  auto* s = service();
  paused_ = true;
  if (voice_ != kNoVoice) s->backend().setPaused(voice_, true);
  for (auto& o : oneShots_) s->backend().setPaused(o.voice, true);
}

void AudioSource::unPause() {
  if (!paused_) return;
  paused_ = false;
  auto* s = service();
  if (!s) return;
  if (voice_ != kNoVoice) s->backend().setPaused(voice_, false);
  for (auto& o : oneShots_) s->backend().setPaused(o.voice, false);
}

void AudioSource::playOneShot(AudioClipRef clip, float volumeScale) {
  if (!clip) {
    Log::warning("PlayOneShot was called with a null AudioClip.");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::warning("Can not play a disabled audio source");
    return;
  }
  auto* s = service();
  if (!s) return;
  pruneOneShots();
  volumeScale = std::max(0.0f, volumeScale);
  VoiceId v = s->start(world(), *clip.get(), {gain(volumeScale), false});
  if (v == kNoVoice) return;
  oneShots_.push_back({v, volumeScale});
  if (paused_) s->backend().setPaused(v, true);
}

void AudioSource::pruneOneShots() {
  auto* s = service();
  if (!s) return;
  std::erase_if(oneShots_, [&](const OneShot& o) { return !s->backend().isActive(o.voice); });
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  if (voice_ == kNoVoice && oneShots_.empty()) return false;
  auto* s = service();
  if (!s) return false;
  if (voice_ != kNoVoice && s->backend().isActive(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& o) { return s->backend().isActive(o.voice); });
}

float AudioSource::time() const {
  if (voice_ == kNoVoice) return 0;
  auto* s = service();
  return s ? static_cast<float>(s->backend().position(voice_)) : 0.0f;
}

}  // namespace eng
