/*
 * Plays one main clip and a list of overlapping one-shots through the world's AudioService.
 * settingsFor() turns the source's state into the gain and pan for a voice, and LateUpdate() sends
 * them again as the source or the listener moves. A voice that ends by itself leaves its id stored
 * here, so whether something is playing is asked of the backend. One paused_ flag covers the main
 * voice and the one-shots together.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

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
      .field("spatialBlend", &AudioSource::spatialBlend_, "0 plain stereo (music, clicks) .. 1 heard from where the object stands")
      .range(0, 1)
      .field("minDistance", &AudioSource::minDistance_, "metres: full volume within")
      .range(0.01, 1000)
      .field("maxDistance", &AudioSource::maxDistance_, "metres: silent beyond")
      .range(0.01, 1000)
      .method("Play", &AudioSource::play)
      .method("Stop", &AudioSource::stop)
      .method("Pause", &AudioSource::pause)
      .method("UnPause", &AudioSource::unPause);
}

AudioService* AudioSource::service() const {
  AudioService* s = world().service<AudioService>();
  // Many methods come through here, some of them each frame, so the flag limits the warning to one
  // per source.
  if (!s && !warnedNoService_) {
    warnedNoService_ = true;
    Log::warning("AudioSource on '" + gameObject().path() + "': the world has no AudioService; the source is silent");
  }
  return s;
}

void AudioSource::OnEnable() {
  // The bound field can be filled without going through setVolume(), so its range is enforced
  // here.
  volume_ = std::clamp(volume_, 0.0f, 1.0f);
  if (playOnAwake_ && clip_) play();
}

void AudioSource::OnDisable() { stop(); }

void AudioSource::setClip(AudioClipRef clip) {
  // Setting the same clip again leaves its voice playing. A different clip stops the voice and
  // waits for play().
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
  if (voice_ != kNoVoice) s->backend().setVolume(voice_, settingsFor(nullptr, loop_).volume);
  for (auto& o : oneShots_) s->backend().setVolume(o.voice, settingsFor(&o, false).volume);
}

// A null shot means the main voice. A placed one-shot is heard from its own point at full blend,
// whatever spatialBlend_ says; other voices are heard from the object. With blend 0 and no place,
// the pan is 0 and the listener is not consulted.
VoiceSettings AudioSource::settingsFor(const OneShot* shot, bool loop) const {
  const float base = gain(shot ? shot->scale : 1);
  const bool placed = shot && shot->placed;
  if (!placed && spatialBlend_ <= 0) return {base, loop, 0};
  auto* s = world().service<AudioService>();
  if (!s) return {base, loop, 0};
  SpatialSettings spatial = this->spatial();
  if (placed) spatial.blend = 1;
  const SpatialMix mix = s->spatialMixAt(placed ? shot->at : transform().position(), spatial);
  return {base * mix.gain, loop, mix.pan};
}

// Compares with the value last sent, not with last frame's, so slow changes add up: a gain rising
// by 0.004 a frame is sent on the third frame, at 0.012.
void AudioSource::follow(VoiceId voice, const VoiceSettings& now, float& sentGain, float& sentPan) {
  // A hundredth of gain or pan is below what a listener hears; skipping smaller changes keeps
  // a still scene from sending the mixer a command per voice every frame.
  constexpr float kStep = 0.01f;
  auto* s = service();
  if (!s || voice == kNoVoice) return;
  // Reaching or leaving exact zero is sent however small the change. Otherwise a source going from
  // 0.005 to 0 would stay faintly audible.
  if (std::fabs(now.volume - sentGain) >= kStep || (now.volume == 0) != (sentGain == 0)) {
    s->backend().setVolume(voice, now.volume);
    sentGain = now.volume;
  }
  if (std::fabs(now.pan - sentPan) >= kStep) {
    s->backend().setPan(voice, now.pan);
    sentPan = now.pan;
  }
}

void AudioSource::LateUpdate() {
  // Voices without a place in space are left out, as setVolume() already sends their changes.
  if (spatialBlend_ > 0 && voice_ != kNoVoice) follow(voice_, settingsFor(nullptr, loop_), sentGain_, sentPan_);
  for (auto& o : oneShots_)
    if (o.placed || spatialBlend_ > 0) follow(o.voice, settingsFor(&o, false), o.sentGain, o.sentPan);
}

void AudioSource::setMute(bool mute) {
  mute_ = mute;
  // Setting the same volume again sends the gain to the voices that are already playing.
  setVolume(volume_);
}

void AudioSource::play() {
  // On a paused source this resumes the old voices and does not start the clip again.
  if (paused_) return unPause();
  if (!clip_) return;
  if (!isActiveAndEnabled()) {
    Log::warning("Can not play a disabled audio source");
    return;
  }
  auto* s = service();
  if (!s) return;
  // The main clip has one voice, so playing again cuts it off and starts from the beginning.
  if (voice_ != kNoVoice) s->backend().stop(voice_);
  const VoiceSettings vs = settingsFor(nullptr, loop_);
  // The backend may refuse with kNoVoice, and the main clip then counts as not playing.
  voice_ = s->start(world(), *clip_.get(), vs);
  sentGain_ = vs.volume;
  sentPan_ = vs.pan;
}

void AudioSource::stop() {
  // Cleared even when there is no voice, so that the next play() starts the clip instead of
  // resuming.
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
  // isPlaying() returned true, so it has already found the service and s is not null.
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

void AudioSource::playOneShot(AudioClipRef clip, float volumeScale) { startOneShot(clip, volumeScale, nullptr); }

void AudioSource::playOneShotAt(AudioClipRef clip, Vector3 at, float volumeScale) {
  startOneShot(clip, volumeScale, &at);
}

void AudioSource::startOneShot(AudioClipRef clip, float volumeScale, const Vector3* at) {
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
  // Ended one-shots are dropped before a new one is added, which keeps the list from growing with
  // each call.
  pruneOneShots();
  OneShot shot;
  shot.voice = kNoVoice;
  shot.scale = std::max(0.0f, volumeScale);
  if (at) {
    shot.placed = true;
    shot.at = *at;
  }
  const VoiceSettings vs = settingsFor(&shot, false);
  shot.voice = s->start(world(), *clip.get(), vs);
  if (shot.voice == kNoVoice) return;
  shot.sentGain = vs.volume;
  shot.sentPan = vs.pan;
  VoiceId v = shot.voice;
  oneShots_.push_back(shot);
  // A one-shot started on a paused source is held until unPause() releases it with the others.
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
