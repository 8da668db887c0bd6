// encodeWav: clips as 16-bit PCM WAV files, for the asset tool and for tests that feed a
// backend a file. Reading WAV goes through SDL (SdlWavReader.h).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioPcm.h"

namespace eng {

// A whole RIFF/WAVE file: 16-bit little-endian PCM, the samples clamped to -1..1 and rounded.
std::vector<std::uint8_t> encodeWav(const AudioPcm& pcm);

}  // namespace eng
