// AudioPcm: decoded sound as float samples, and AudioPcmSource, which makes it on first use.
// A clip carries a source; a device backend asks it for samples when a voice starts, so
// headless runs on the null backend never render or decode anything.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace eng {

// The rate the mixer runs at and the synthesised clips are rendered at (frames per second).
inline constexpr int kMixRate = 48000;

struct AudioPcm {
  int sampleRate = kMixRate;   // frames per second
  int channels = 1;            // 1 (mono) or 2 (interleaved left, right)
  std::vector<float> samples;  // -1..1, frames() * channels values

  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

// Samples made once and then shared by every voice that plays them. A voice holds the
// shared_ptr, so replacing a clip in the library never pulls samples from under the mixer.
class AudioPcmSource {
 public:
  using Render = std::function<AudioPcm()>;
  // Renders with `render` on the first get().
  explicit AudioPcmSource(Render render) : render_(std::move(render)) {}
  // Already made.
  explicit AudioPcmSource(AudioPcm pcm) : pcm_(std::make_shared<const AudioPcm>(std::move(pcm))), made_(true) {}

  // The samples; the first call renders them (thread-safe, later calls return the same buffer).
  std::shared_ptr<const AudioPcm> get() const;
  bool made() const;
  // Drops the rendered samples when no voice holds them and they can be rendered again (a
  // source made from a render function), so the next get() renders them anew. Returns the
  // bytes freed: 0 when they were kept.
  std::size_t release() const;

 private:
  mutable std::mutex mutex_;
  mutable Render render_;
  mutable std::shared_ptr<const AudioPcm> pcm_;
  mutable bool made_ = false;
};

}  // namespace eng
