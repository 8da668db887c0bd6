// MixerBackend: the part of a backend that plays its voices on an AudioMixer (steering,
// queries); a deriving backend says where the mixed frames go: a device's audio thread
// (SdlAudioBackend) or the game clock (CaptureAudioBackend).
#pragma once
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"

namespace eng {

class MixerBackend : public AudioBackend {
 public:
  void stop(VoiceId voice) override { mixer_.stop(voice); }
  void setPaused(VoiceId voice, bool paused) override { mixer_.setPaused(voice, paused); }
  void setVolume(VoiceId voice, float volume) override { mixer_.setVolume(voice, volume); }
  void setLoop(VoiceId voice, bool loop) override { mixer_.setLoop(voice, loop); }
  void setPan(VoiceId voice, float pan) override { mixer_.setPan(voice, pan); }
  bool isActive(VoiceId voice) const override { return mixer_.isActive(voice); }
  double position(VoiceId voice) const override { return mixer_.position(voice); }

  const AudioMixer& mixer() const { return mixer_; }

 protected:
  explicit MixerBackend(const MixerSettings& settings) : mixer_(settings) {}

  AudioMixer mixer_;
};

}  // namespace eng
