/*
 * Decodes WAV data into 32-bit float samples at the file's own rate, with at most two channels.
 * loadWavFile reads a file and hands its bytes to decodeWav, where SDL parses them and converts
 * the samples in a work buffer. Failures carry the given name or path in front of the reason.
 */
#include "engine/audio/SdlWavReader.h"
#include "engine/core/FileText.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace eng {

Result<AudioPcm> decodeWav(std::span<const std::uint8_t> bytes, std::string_view name) {
  const std::string where(name);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return Result<AudioPcm>::fail(where + ": " + SDL_GetError());
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close `rw` whether or not loading succeeds.
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length))
    return Result<AudioPcm>::fail(where + ": not a WAV file SDL can read (" + SDL_GetError() + ")");

  const Uint8 channels = std::min<Uint8>(spec.channels, 2);
  SDL_AudioCVT cvt{};
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, channels, spec.freq) < 0) {
    SDL_FreeWAV(buffer);
    return Result<AudioPcm>::fail(where + ": cannot convert its samples (" + SDL_GetError() + ")");
  }
  // SDL_ConvertAudio works in place, so the buffer needs room for growth: 4000 bytes of 16-bit
  // samples with len_mult 2 get 8000 bytes, which end up as 2000 floats.
  std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
    return Result<AudioPcm>::fail(where + ": cannot convert its samples (" + SDL_GetError() + ")");
  // len_cvt is filled in by the conversion; when none was needed, the loaded length already counts
  // float data.
  const std::size_t converted = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;

  AudioPcm pcm;
  pcm.sampleRate = spec.freq;
  pcm.channels = channels;
  pcm.samples.resize(converted / sizeof(float));
  std::memcpy(pcm.samples.data(), work.data(), pcm.samples.size() * sizeof(float));
  return pcm;
}

Result<AudioPcm> loadWavFile(const std::string& path) {
  if (!fileExists(path)) return Result<AudioPcm>::fail(path + ": cannot open");
  auto text = readFileText(path);
  if (!text) return text.status();
  const std::vector<std::uint8_t> bytes(text.value().begin(), text.value().end());
  return decodeWav(bytes, path);
}

}  // namespace eng
