// AudioBackend: the mixer behind the AudioService. A device backend (SDL) plays real sound;
// NullAudioBackend plays silent voices by the clock for headless runs and tests.
// Only the AudioService calls it, from the main thread.
#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Result.h"

namespace eng {

// One playing sound. 0 is no voice; ids are not reused within a backend's life.
using VoiceId = std::uint32_t;
inline constexpr VoiceId kNoVoice = 0;

struct VoiceSettings {
  float volume = 1;   // linear gain 0..1, mute and one-shot scale already applied
  bool loop = false;  // wraps to the start at the clip's end instead of finishing
  float pan = 0;      // stereo position -1 (left) .. 1 (right); 0 leaves both channels as they are
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Opens the output device. The service opens it once and closes it when it goes away.
  virtual Status open() = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;

  // Starts a voice at the clip's beginning; kNoVoice when it cannot (device closed, clip
  // not loadable, no free voice).
  virtual VoiceId start(const AudioClip& clip, const VoiceSettings& settings) = 0;
  // The calls below ignore voices that finished or never existed.
  virtual void stop(VoiceId voice) = 0;
  virtual void setPaused(VoiceId voice, bool paused) = 0;
  virtual void setVolume(VoiceId voice, float volume) = 0;
  virtual void setLoop(VoiceId voice, bool loop) = 0;
  virtual void setPan(VoiceId voice, float pan) = 0;
  // True from start until the voice is stopped or a non-looping voice reaches its end;
  // a paused voice stays active.
  virtual bool isActive(VoiceId voice) const = 0;
  // Seconds into the clip (within the current loop); 0 for an inactive voice.
  virtual double position(VoiceId voice) const = 0;

  // Called with the world's unscaled time (seconds) once a frame and before each start, so
  // sound follows real time whatever the game's time scale. The null backend plays its
  // voices by it; a device backend can use it to reap voices the device finished.
  virtual void update(double unscaledTime) = 0;
};

}  // namespace eng
