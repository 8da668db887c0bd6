// ClipSynth: the game's sounds, made by code from fixed recipes (no sound file ships). The
// start-up code adds them to the AudioService's clip library; the asset tool writes them out
// as WAV files. Rendering is lazy: a clip is made the first time a device backend plays it,
// and the null backend only ever reads its length.
#pragma once
#include <span>
#include <string_view>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioPcm.h"
#include "engine/core/Result.h"

namespace eng {

struct SynthClipInfo {
  std::string_view name;  // the name scenes and code play it by
  float length;           // seconds; a render has round(length * rate) frames
  int channels;           // 1 for effects, 2 for music
  bool loops;             // made to repeat seamlessly (the oven's hum, the music)
};

// Every clip the synthesiser makes, in a fixed order.
std::span<const SynthClipInfo> synthClips();
// Null for a name it does not make.
const SynthClipInfo* findSynthClip(std::string_view name);
// Renders one clip at `sampleRate` frames per second: the same samples on every call.
Result<AudioPcm> synthesizeClip(std::string_view name, int sampleRate = kMixRate);
// Adds (or updates) every synth clip in `library`, with its length and samples that render
// on first use. Call after loading a clip catalogue, which would replace them otherwise.
void addSynthClips(AudioClipLibrary& library);

}  // namespace eng
