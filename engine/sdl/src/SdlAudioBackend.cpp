/*
 * Plays mixed audio through an SDL device, whose thread calls back into the mixer for each buffer.
 * Starting a clip finds its samples, in memory or in a cache of loaded WAV files, and hands them
 * to the mixer. The mixer is reset only while no callback can run: before the device is unpaused,
 * and after it is closed.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlWavReader.h"
#include "engine/core/Log.h"

namespace eng {

// The base class is initialised first, so it reads the settings before they are moved from.
SdlAudioBackend::SdlAudioBackend(SdlAudioSettings settings)
    : MixerBackend(MixerSettings{settings.sampleRate, settings.maxVoices, 256}), settings_(std::move(settings)) {}

// Closing here stops the callback before the members it uses are destroyed.
SdlAudioBackend::~SdlAudioBackend() { close(); }

// Does nothing when already open. A failed device open also gives back the audio subsystem, so
// init and quit calls stay paired.
Status SdlAudioBackend::open() {
  if (device_ != 0) return {};
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Status::fail(std::string("SDL audio: ") + SDL_GetError());
  SDL_AudioSpec want{};
  want.freq = settings_.sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(std::clamp(settings_.bufferFrames, 64, 8192));
  want.callback = &SdlAudioBackend::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to the hardware's format, so the mixer's is fixed.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    Status st = Status::fail(std::string("SDL audio: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return st;
  }
  // SDL opens devices paused, so the callback isn't running yet.
  mixer_.reset();
  device_ = device;
  if (!settings_.startPaused) SDL_PauseAudioDevice(device_, 0);
  return {};
}

void SdlAudioBackend::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // returns once the device's thread has stopped
  device_ = 0;
  mixer_.reset();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioBackend::driverName() const {
  const char* name = device_ != 0 ? SDL_GetCurrentAudioDriver() : nullptr;
  return name ? name : "";
}

// Runs on SDL's audio thread. A stereo float frame takes 8 bytes, so 4096 bytes are 512 frames.
void SdlAudioBackend::callback(void* self, std::uint8_t* stream, int bytes) {
  auto* backend = static_cast<SdlAudioBackend*>(self);
  backend->mixer_.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

// The device lock keeps the callback out of the mixer meanwhile; out needs room for 2 * frames
// floats.
void SdlAudioBackend::mixNow(float* out, int frames) {
  if (device_ != 0) SDL_LockAudioDevice(device_);
  mixer_.mix(out, frames);
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

std::shared_ptr<const AudioPcm> SdlAudioBackend::samplesOf(const AudioClip& clip) {
  if (clip.samples) return clip.samples->get();
  if (clip.file.empty()) return nullptr;
  const std::string path =
      settings_.assetDir.empty() ? clip.file : (std::filesystem::path(settings_.assetDir) / clip.file).string();
  // A null entry is a hit too: it marks a file that failed to load.
  if (auto it = files_.find(path); it != files_.end()) return it->second;
  auto pcm = loadWavFile(path);
  if (!pcm) {
    if (warned_.insert(clip.name).second) Log::warning("Audio clip '" + clip.name + "' plays silent: " + pcm.error());
    files_[path] = nullptr;  // not read again
    return nullptr;
  }
  auto shared = std::make_shared<const AudioPcm>(std::move(pcm.value()));
  files_[path] = shared;
  return shared;
}

// A clip without samples still gets a voice, started silent with the clip's length.
VoiceId SdlAudioBackend::start(const AudioClip& clip, const VoiceSettings& settings) {
  if (device_ == 0) return kNoVoice;
  auto pcm = samplesOf(clip);
  return pcm ? mixer_.start(std::move(pcm), settings) : mixer_.startSilent(clip.length, settings);
}

// On failure the unopened SDL backend is destroyed on return, and its close() does nothing.
std::unique_ptr<AudioBackend> makeAudioBackend(const SdlAudioSettings& settings) {
  auto sdl = std::make_unique<SdlAudioBackend>(settings);
  Status st = sdl->open();
  if (st) return sdl;
  // The same words the AudioService uses when a backend it is given fails to open.
  Log::warning("Audio device unavailable (" + st.error() + "); sound is off");
  auto null = std::make_unique<NullAudioBackend>();
  (void)null->open();
  return null;
}

}  // namespace eng
