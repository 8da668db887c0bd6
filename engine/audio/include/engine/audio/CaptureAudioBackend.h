// CaptureAudioBackend: the real mixer, played by the game clock instead of a device. Every
// update() mixes the frames between the last time it was given and this one, so the output
// is the same on every machine and at any frame rate, and hands them to a sink (a WAV file, a
// loudness meter, a test). Headless runs that record their sound and the sound tests use it.
// Clips that carry no samples (a `file` only: this backend decodes nothing) play silent for
// their length, as on the null backend.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/MixerBackend.h"

namespace eng {

class CaptureAudioBackend final : public MixerBackend {
 public:
  // Receives each run of mixed frames: `frames` stereo frames, left then right.
  using Sink = std::function<void(const float* samples, int frames)>;

  // Told of each voice as it starts: its clip and the output frame it starts at.
  using StartListener = std::function<void(const AudioClip& clip, std::int64_t frame)>;

  explicit CaptureAudioBackend(Sink sink = nullptr, const MixerSettings& settings = {});
  void setStartListener(StartListener listener) { onStart_ = std::move(listener); }

  Status open() override;
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  VoiceId start(const AudioClip& clip, const VoiceSettings& settings) override;
  // Mixes up to `unscaledTime`; the first call only sets the clock's origin.
  void update(double unscaledTime) override;

  // The clips of the voices sounding now (one entry per voice, in start order).
  std::vector<std::string> activeClips() const;
  // Frames mixed so far.
  std::int64_t framesMixed() const { return mixed_; }
  int sampleRate() const { return mixer_.sampleRate(); }

 private:
  Sink sink_;
  StartListener onStart_;
  bool open_ = false;
  bool started_ = false;
  double origin_ = 0;        // unscaled seconds at frame 0
  std::int64_t mixed_ = 0;   // frames handed to the sink
  std::vector<float> buffer_;
  std::map<VoiceId, std::string> clips_;  // voices started and not yet seen finished
};

// RMS loudness per whole second of a stereo stream, in dBFS (both channels together; a full
// scale sine reads -3). Silence reads `floorDb`.
class LoudnessMeter {
 public:
  explicit LoudnessMeter(int sampleRate = kMixRate, double floorDb = -120) : rate_(sampleRate), floor_(floorDb) {}
  void add(const float* samples, int frames);
  // One value per completed second.
  const std::vector<double>& secondsDb() const { return seconds_; }

 private:
  int rate_;
  double floor_;
  double sum_ = 0;
  int frames_ = 0;
  std::vector<double> seconds_;
};

}  // namespace eng
