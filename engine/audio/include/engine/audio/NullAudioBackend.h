// NullAudioBackend: silent voices that play for their clip's length by the time given to
// update(). Used for headless runs and tests, and when the audio device cannot open.
#pragma once
#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng {

// What a test can see of one voice.
struct NullVoice {
  std::string clip;
  double length = 0;    // seconds
  double position = 0;  // seconds into the current loop
  float volume = 1;
  float pan = 0;
  bool loop = false;
  bool paused = false;
};

class NullAudioBackend final : public AudioBackend {
 public:
  Status open() override;
  void close() override;
  bool isOpen() const override { return open_; }
  VoiceId start(const AudioClip& clip, const VoiceSettings& settings) override;
  void stop(VoiceId voice) override { voices_.erase(voice); }
  void setPaused(VoiceId voice, bool paused) override;
  void setVolume(VoiceId voice, float volume) override;
  void setLoop(VoiceId voice, bool loop) override;
  void setPan(VoiceId voice, float pan) override;
  bool isActive(VoiceId voice) const override { return voices_.count(voice) != 0; }
  double position(VoiceId voice) const override;
  void update(double unscaledTime) override;

  // Null while the voice is inactive.
  const NullVoice* voice(VoiceId voice) const;
  int activeVoiceCount() const { return static_cast<int>(voices_.size()); }
  // Voices started since construction.
  int startCount() const { return static_cast<int>(next_ - 1); }

 private:
  std::map<VoiceId, NullVoice> voices_;
  VoiceId next_ = 1;
  double now_ = 0;
  bool open_ = false;
};

}  // namespace eng
