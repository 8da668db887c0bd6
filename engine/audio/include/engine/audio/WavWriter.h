// encodeWav: clips as 16-bit PCM WAV files, for the asset tool and for tests that feed a
// backend a file; WavFileWriter: a recording written as it comes (tiptoe --record-audio).
// Reading WAV goes through SDL (SdlWavReader.h).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/AudioPcm.h"

namespace eng {

// A whole RIFF/WAVE file: 16-bit little-endian PCM, the samples clamped to -1..1 and rounded.
std::vector<std::uint8_t> encodeWav(const AudioPcm& pcm);

}  // namespace eng

namespace eng {

// A 16-bit stereo WAV file written as the sound comes (a recording of a run): the sizes in
// its header are filled in by close(), or by the destructor.
class WavFileWriter {
 public:
  WavFileWriter() = default;
  ~WavFileWriter() { close(); }
  WavFileWriter(const WavFileWriter&) = delete;
  WavFileWriter& operator=(const WavFileWriter&) = delete;

  // Creates (or truncates) the file; false when it cannot be written.
  bool open(const std::string& path, int sampleRate = kMixRate);
  // `frames` stereo frames, left then right, clamped to -1..1.
  void write(const float* samples, int frames);
  // False when a write failed or the file was never open.
  bool close();

 private:
  std::FILE* file_ = nullptr;
  std::uint32_t dataBytes_ = 0;
  bool failed_ = false;
};

}  // namespace eng
