// SdlAudioBackend: plays voices on the default SDL audio device (float stereo at the mixer's
// rate; SDL converts to whatever the hardware wants). The AudioService drives it from the
// main thread; SDL's audio thread pulls frames from the AudioMixer without taking a lock.
// makeAudioBackend() picks it when a device opens. Lives in tiptoe_sdl, with SDL.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixerBackend.h"

namespace eng {

struct SdlAudioSettings {
  int sampleRate = kMixRate;  // frames per second asked of the device
  int bufferFrames = 512;     // device buffer in frames (10.7 ms at 48 kHz): latency vs. dropouts
  int maxVoices = 32;         // voices sounding at once
  std::string assetDir = {};  // folder that clips' `file` paths are relative to; empty: the working directory
  bool startPaused = false;   // leave the device paused: its thread never mixes and a caller
                              // pumps frames with mixNow() (tests, offline rendering)
};

class SdlAudioBackend final : public MixerBackend {
 public:
  explicit SdlAudioBackend(SdlAudioSettings settings = {});
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  // Starts SDL's audio subsystem and opens the default device; fails with SDL's message.
  // Opening an open backend does nothing.
  Status open() override;
  void close() override;
  bool isOpen() const override { return device_ != 0; }

  // Plays the clip's samples; a clip without them decodes its `file` (WAV, cached by path);
  // a clip with neither, or whose file cannot be read (one warning per clip), plays silence
  // for its length. kNoVoice when closed or every voice is busy.
  VoiceId start(const AudioClip& clip, const VoiceSettings& settings) override;
  // Sound runs on the device's clock; this only reaps finished voices.
  void update(double unscaledTime) override { mixer_.reap(); }

  // Mixes `frames` stereo frames into `out` on the calling thread, serialised with the
  // device's thread. Meant for a device opened with startPaused.
  void mixNow(float* out, int frames);

  // The audio driver SDL picked ("pulseaudio", "dummy", ...); empty while closed.
  std::string driverName() const;

 private:
  static void callback(void* self, std::uint8_t* stream, int bytes);
  std::shared_ptr<const AudioPcm> samplesOf(const AudioClip& clip);

  SdlAudioSettings settings_;
  std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 while closed
  std::map<std::string, std::shared_ptr<const AudioPcm>, std::less<>> files_;  // decoded, by path
  std::set<std::string, std::less<>> warned_;  // clips whose file failed to load
};

// The backend the game plays through, made once at start-up for AudioService::install():
// an open SdlAudioBackend when a device opens (SDL_AUDIODRIVER=dummy opens a silent one),
// else an open NullAudioBackend after one warning, so the game runs on without sound.
std::unique_ptr<AudioBackend> makeAudioBackend(const SdlAudioSettings& settings = {});

}  // namespace eng
