// AudioRecording: --record-audio. A headless run's sound goes through the real mixer by the
// game clock (CaptureAudioBackend) into a WAV file, and each second of it is measured: its
// RMS loudness, the music tracks sounding, the child's footsteps started and the metres the
// child walked. finish() prints all of it as one JSON line.
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/CaptureAudioBackend.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace Tamsel {
class FootstepSound;
}

namespace tiptoe {

class AudioRecording {
 public:
  // Creates the WAV file; false when it cannot be written.
  bool open(const std::string& path);
  // The backend the run plays through; it feeds this recording, which must outlive it.
  std::unique_ptr<eng::CaptureAudioBackend> makeBackend();
  // Closes the file and prints the line: {"audio", "written", "seconds", "rmsDb" (dBFS to a
  // tenth), "musicVoices", "childSteps", "childMetres"}, one value a second for the last four.
  void finish();

 private:
  void add(const float* samples, int frames);
  void started(const eng::AudioClip& clip, std::int64_t frame);
  // The child: the FootstepSound that follows its own object (no agent); null outside a level.
  const Tamsel::FootstepSound* child();
  void follow(std::size_t second);
  int countMusic() const;

  std::string path_;
  eng::WavFileWriter wav_;
  eng::LoudnessMeter meter_;
  eng::CaptureAudioBackend* backend_ = nullptr;  // owned by the world's AudioService
  std::vector<int> musicVoices_;                 // per second: the most tracks at once
  std::vector<int> childSteps_;                  // per second
  std::vector<double> childMetres_;              // per second, respawns left out
  std::set<std::string, std::less<>> stepClips_; // the child's step clips
  eng::Ref<Tamsel::FootstepSound> child_;
  bool placed_ = false;
  eng::Vector3 lastAt_;
};

}  // namespace tiptoe
