/*
 * Keeps time for voices that make no sound: update() moves the unpaused ones on by the time since
 * the last call, wraps the looped ones and removes those that reach their end. A voice is active
 * exactly while it is in the map, and the setters ignore ids that are not there.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
// Float frame times summed in double land a hair short of a clip's length.
constexpr double kEndSlack = 1e-6;
}  // namespace

Status NullAudioBackend::open() {
  open_ = true;
  return {};
}

void NullAudioBackend::close() {
  open_ = false;
  // next_ is kept, so voices started after a reopen get new ids.
  voices_.clear();
}

VoiceId NullAudioBackend::start(const AudioClip& clip, const VoiceSettings& settings) {
  if (!open_) return kNoVoice;
  VoiceId id = next_++;
  voices_[id] = NullVoice{clip.name, clip.length, 0, settings.volume, settings.pan, settings.loop, false};
  return id;
}

void NullAudioBackend::setPaused(VoiceId voice, bool paused) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void NullAudioBackend::setVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void NullAudioBackend::setPan(VoiceId voice, float pan) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.pan = pan;
}

void NullAudioBackend::setLoop(VoiceId voice, bool loop) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
}

double NullAudioBackend::position(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0 : it->second.position;
}

const NullVoice* NullAudioBackend::voice(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioBackend::update(double unscaledTime) {
  // Time that stands still or goes back counts as no step. After updates at 5 and then 3, the next
  // step is still measured from 5.
  const double step = std::max(0.0, unscaledTime - now_);
  now_ = std::max(now_, unscaledTime);
  if (step == 0) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    NullVoice& v = it->second;
    if (!v.paused) v.position += step;
    if (v.loop) {
      // The overshoot is kept: 2.3 seconds into a 2 second loop becomes 0.3.
      if (v.length > 0) v.position = std::fmod(v.position, v.length);
    } else if (v.position + kEndSlack >= v.length) {
      // erase() returns the next voice, so the increment below must be skipped.
      it = voices_.erase(it);
      continue;
    }
    ++it;
  }
}

}  // namespace eng
