/*
 * Takes mixed sound and clip starts from the capture backend and files what it measures by second
 * of sound. Each block passes through add(), which writes and meters it, then samples the music
 * and the child's movement; started() counts footsteps separately. The per-second lists grow on
 * demand, and finish() brings them to one length.
 */
#include "AudioRecording.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "game/audio/AudioManager.h"
#include "game/audio/FootstepSound.h"

namespace tiptoe {

namespace {
constexpr double kRespawnMetres = 1.0;  // more in one frame is a teleport, not a walk

// Grows `v` to hold `index` and returns that slot.
template <class T>
T& slot(std::vector<T>& v, std::size_t index) {
  // Seconds skipped over are filled with zero. The returned reference holds only until the vector
  // grows again.
  if (v.size() <= index) v.resize(index + 1, T{});
  return v[index];
}
}  // namespace

bool AudioRecording::open(const std::string& path) {
  path_ = path;
  return wav_.open(path);
}

std::unique_ptr<eng::CaptureAudioBackend> AudioRecording::makeBackend() {
  auto backend = std::make_unique<eng::CaptureAudioBackend>([this](const float* s, int frames) { add(s, frames); });
  backend->setStartListener([this](const eng::AudioClip& clip, std::int64_t frame) { started(clip, frame); });
  // Ownership goes to the caller; this plain pointer stays behind for the callbacks, which read
  // the frame count and sample rate through it.
  backend_ = backend.get();
  return backend;
}

const Tamsel::FootstepSound* AudioRecording::child() {
  if (const Tamsel::FootstepSound* c = child_.get()) return c;
  eng::World* w = eng::World::current();
  if (!w) return nullptr;
  std::vector<Tamsel::FootstepSound*> walkers;
  w->findObjectsOfType(walkers);
  for (Tamsel::FootstepSound* f : walkers)
    if (!f->agent) {
      child_ = eng::Ref<Tamsel::FootstepSound>(f);
      return f;
    }
  return nullptr;
}

void AudioRecording::add(const float* samples, int frames) {
  wav_.write(samples, frames);
  meter_.add(samples, frames);
  // The voices that sounded through these frames are the ones active now, before any start.
  const auto second = static_cast<std::size_t>(backend_->framesMixed() / backend_->sampleRate());
  int& music = slot(musicVoices_, second);
  music = std::max(music, countMusic());
  follow(second);
}

void AudioRecording::follow(std::size_t second) {
  const Tamsel::FootstepSound* c = child();
  if (!c) {
    // Forgets the last position, so a child found later is not measured from where the former one
    // stood.
    placed_ = false;
    return;
  }
  const eng::Vector3 at = c->transform().position();
  // Height is left out: a move of 0.3 in x and 0.4 in z is 0.5 metres, whatever y does.
  const double moved = placed_ ? eng::Vector3{at.x - lastAt_.x, 0, at.z - lastAt_.z}.length() : 0;
  lastAt_ = at;
  placed_ = true;
  double& metres = slot(childMetres_, second);
  if (moved < kRespawnMetres) metres += moved;
}

void AudioRecording::started(const eng::AudioClip& clip, std::int64_t frame) {
  // The names are collected at a clip start once a child exists, and tried again while the set is
  // empty.
  if (stepClips_.empty())
    if (const Tamsel::FootstepSound* f = child())
      for (const eng::AudioClipRef& c : {f->clip, f->tileClip})
        if (c) stepClips_.insert(std::string(c.name()));
  if (!stepClips_.count(clip.name)) return;
  ++slot(childSteps_, static_cast<std::size_t>(frame / backend_->sampleRate()));
}

int AudioRecording::countMusic() const {
  const Tamsel::AudioManager* audio = Tamsel::AudioManager::instance.get();
  if (!audio) return 0;
  int n = 0;
  for (const std::string& clip : backend_->activeClips())
    n += std::any_of(audio->bgs.begin(), audio->bgs.end(), [&](const eng::AudioClipRef& t) { return t.name() == clip; });
  return n;
}

void AudioRecording::finish() {
  const bool written = wav_.close();
  // The meter's length rules: shorter lists are padded with zeros and longer ones cut.
  const std::size_t seconds = meter_.secondsDb().size();
  auto tenths = [](double v) { return std::round(v * 10) / 10; };
  nlohmann::json rms = nlohmann::json::array(), metres = nlohmann::json::array();
  for (double db : meter_.secondsDb()) rms.push_back(tenths(db));
  childMetres_.resize(seconds);
  for (double m : childMetres_) metres.push_back(tenths(m));
  musicVoices_.resize(seconds);
  childSteps_.resize(seconds);
  const nlohmann::json line = {{"audio", path_},        {"written", written},          {"seconds", seconds},
                               {"rmsDb", rms},          {"musicVoices", musicVoices_}, {"childSteps", childSteps_},
                               {"childMetres", metres}};
  std::printf("%s\n", line.dump().c_str());
  std::fflush(stdout);
}

}  // namespace tiptoe
