// decodeWav: reads any WAV file SDL reads into float samples at the file's own rate. The SDL
// backend uses it for clips that name a file; lives in tiptoe_sdl with the backend.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/AudioPcm.h"
#include "engine/core/Result.h"

namespace eng {

// Mono or stereo float samples (more channels are mixed down to stereo). `name` heads errors.
Result<AudioPcm> decodeWav(std::span<const std::uint8_t> bytes, std::string_view name);
Result<AudioPcm> loadWavFile(const std::string& path);

}  // namespace eng
