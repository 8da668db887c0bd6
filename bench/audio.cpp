// Audio costs: rendering each synthesised clip (what a device backend pays the first time it
// plays it; clips render lazily, so start-up pays nothing) and mixing a device buffer.
// Targets, release build: every effect under 5 ms, each music loop under 60 ms, and a
// 512-frame buffer of 16 voices under 50 us (the device wants one every 10.7 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipSynth.h"

namespace {

void BM_RenderClip(benchmark::State& state, std::string name) {
  for (auto _ : state) {
    auto pcm = eng::synthesizeClip(name);
    benchmark::DoNotOptimize(pcm.value().samples.data());
  }
  const eng::SynthClipInfo* info = eng::findSynthClip(name);
  state.counters["sound_seconds"] = info ? info->length : 0;
}

const bool kClipsRegistered = [] {
  for (const auto& info : eng::synthClips())
    benchmark::RegisterBenchmark(("BM_RenderClip/" + std::string(info.name)).c_str(), BM_RenderClip, std::string(info.name))
        ->Unit(benchmark::kMillisecond);
  return true;
}();

// Voices playing looping clips at half volume, half of them at another sample rate (so they
// take the resampling path). One mix of a device buffer per iteration.
void BM_MixBuffer(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  const int frames = static_cast<int>(state.range(1));
  eng::AudioMixer mixer;
  std::vector<float> samples(48000);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i % 100) / 100.0f - 0.5f;
  for (int v = 0; v < voices; ++v) {
    const int rate = v % 2 == 0 ? eng::kMixRate : 44100;
    mixer.start(std::make_shared<const eng::AudioPcm>(eng::AudioPcm{rate, 1 + v % 2, samples}), {0.5f, true});
  }
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  for (auto _ : state) {
    mixer.mix(out.data(), frames);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_MixBuffer)->Args({16, 512})->Args({32, 512})->Unit(benchmark::kMicrosecond);

}  // namespace
