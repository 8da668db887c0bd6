/*
 * Runs the mixer from the times passed to update() and hands the frames to the sink, while a
 * voice-to-name map tracks what is sounding. LoudnessMeter is separate and turns such a stream
 * into one level per second.
 */
#include "engine/audio/CaptureAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr int kChunkFrames = 4096;  // mixed per call to the mixer: bounds the buffer, not the result
}

CaptureAudioBackend::CaptureAudioBackend(Sink sink, const MixerSettings& settings)
    : MixerBackend(settings), sink_(std::move(sink)) {}

Status CaptureAudioBackend::open() {
  open_ = true;
  return {};
}

VoiceId CaptureAudioBackend::start(const AudioClip& clip, const VoiceSettings& settings) {
  if (!open_) return kNoVoice;
  // The first start of a clip may render its samples right here; a closed backend returns before
  // that.
  auto pcm = clip.samples ? clip.samples->get() : nullptr;
  const VoiceId voice = pcm ? mixer_.start(std::move(pcm), settings) : mixer_.startSilent(clip.length, settings);
  if (voice == kNoVoice) return voice;
  clips_[voice] = clip.name;
  if (onStart_) onStart_(clip, mixed_);
  return voice;
}

void CaptureAudioBackend::update(double unscaledTime) {
  if (!started_) {
    started_ = true;
    origin_ = unscaledTime;
  }
  // Counted from the origin, not added up per call, so rounding never accumulates. Half a second
  // after the origin at 48000 the target is 24000: five chunks of 4096, then 3520. A time that
  // goes backwards mixes nothing.
  const auto target = static_cast<std::int64_t>(std::llround((unscaledTime - origin_) * mixer_.sampleRate()));
  while (mixed_ < target) {
    const int n = static_cast<int>(std::min<std::int64_t>(target - mixed_, kChunkFrames));
    buffer_.resize(static_cast<std::size_t>(n) * 2);
    mixer_.mix(buffer_.data(), n);
    if (sink_) sink_(buffer_.data(), n);
    mixed_ += n;
  }
  mixer_.reap();
  std::erase_if(clips_, [this](const auto& entry) { return !mixer_.isActive(entry.first); });
}

std::vector<std::string> CaptureAudioBackend::activeClips() const {
  std::vector<std::string> out;
  for (const auto& [voice, name] : clips_)
    if (mixer_.isActive(voice)) out.push_back(name);
  return out;
}

void LoudnessMeter::add(const float* samples, int frames) {
  for (int i = 0; i < frames; ++i) {
    const double l = samples[2 * i], r = samples[2 * i + 1];
    sum_ += l * l + r * r;
    // A partial second carries over to the next add().
    if (++frames_ < rate_) continue;
    const double rms = std::sqrt(sum_ / (2.0 * frames_));
    seconds_.push_back(rms > 0 ? std::max(floor_, 20 * std::log10(rms)) : floor_);
    sum_ = 0;
    frames_ = 0;
  }
}

}  // namespace eng
