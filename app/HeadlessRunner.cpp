#include "HeadlessRunner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "Autoplay.h"
#include "Drive.h"
#include "Session.h"
#include "engine/audio/CaptureAudioBackend.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/ScreenInfo.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/AudioManager.h"
#include "game/audio/FootstepSound.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Summary.h"

namespace tiptoe {

namespace {

// --record-audio: the run's sound through the real mixer by the game clock, into a WAV file
// and a loudness meter, with the most music tracks heard at once in each second.
struct Recording {
  eng::WavFileWriter wav;
  eng::LoudnessMeter meter;
  std::string path;
  eng::CaptureAudioBackend* backend = nullptr;
  std::vector<int> musicVoices;  // per second
  std::vector<int> childSteps;   // per second: footsteps the child's own walk started
  std::set<std::string, std::less<>> stepClips;  // the child's step clips, found at the first start
  std::vector<double> childMetres;  // per second: how far the child walked (teleports left out)
  bool placed = false;
  eng::Vector3 lastAt;

  // The child: the FootstepSound that follows its own object (no agent); null before a level.
  static const Tamsel::FootstepSound* child() {
    eng::World* w = eng::World::current();
    if (!w) return nullptr;
    std::vector<Tamsel::FootstepSound*> walkers;
    w->findObjectsOfType(walkers);
    for (const Tamsel::FootstepSound* f : walkers)
      if (!f->agent) return f;
    return nullptr;
  }
  void follow(std::size_t second) {
    const Tamsel::FootstepSound* c = child();
    if (!c) {
      placed = false;
      return;
    }
    const eng::Vector3 at = c->transform().position();
    const double moved = placed ? eng::Vector3{at.x - lastAt.x, 0, at.z - lastAt.z}.length() : 0;
    lastAt = at;
    placed = true;
    if (childMetres.size() <= second) childMetres.resize(second + 1, 0);
    if (moved < 1.0) childMetres[second] += moved;  // more in one frame is a respawn
  }

  // The child's steps are those of a FootstepSound that follows its own object (no agent).
  void started(const eng::AudioClip& clip, std::int64_t frame) {
    if (stepClips.empty())
      if (const Tamsel::FootstepSound* f = child())
        for (const eng::AudioClipRef& c : {f->clip, f->tileClip})
          if (c) stepClips.insert(std::string(c.name()));
    if (!stepClips.count(clip.name)) return;
    const auto second = static_cast<std::size_t>(frame / backend->sampleRate());
    if (childSteps.size() <= second) childSteps.resize(second + 1, 0);
    ++childSteps[second];
  }

  void add(const float* samples, int frames) {
    wav.write(samples, frames);
    meter.add(samples, frames);
    // The voices that sounded through these frames: the ones active now, before any start.
    const auto second = static_cast<std::size_t>(backend->framesMixed() / backend->sampleRate());
    if (musicVoices.size() <= second) musicVoices.resize(second + 1, 0);
    musicVoices[second] = std::max(musicVoices[second], countMusic());
    follow(second);
  }
  // Voices playing one of the kept audio manager's music tracks.
  int countMusic() const {
    const Tamsel::AudioManager* audio = Tamsel::AudioManager::instance.get();
    if (!audio) return 0;
    int n = 0;
    for (const std::string& clip : backend->activeClips())
      for (const eng::AudioClipRef& track : audio->bgs)
        if (track.name() == clip) {
          ++n;
          break;
        }
    return n;
  }

  // One line: the file, the seconds recorded, the RMS of each (dBFS to a tenth), the music
  // tracks heard at once in each, and the child's footsteps started and metres walked in each.
  void finish() {
    const bool written = wav.close();
    nlohmann::json rms = nlohmann::json::array();
    for (double db : meter.secondsDb()) rms.push_back(std::round(db * 10) / 10);
    musicVoices.resize(meter.secondsDb().size());
    childSteps.resize(meter.secondsDb().size());
    childMetres.resize(meter.secondsDb().size());
    nlohmann::json metres = nlohmann::json::array();
    for (double m : childMetres) metres.push_back(std::round(m * 10) / 10);
    nlohmann::json line = {{"audio", path},           {"written", written},         {"seconds", meter.secondsDb().size()},
                           {"rmsDb", rms},            {"musicVoices", musicVoices}, {"childSteps", childSteps},
                           {"childMetres", metres}};
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
  }
};

int runRecorded(const RunOptions& opt);

}  // namespace

int runHeadless(const RunOptions& opt) {
  if (!opt.recordAudio.empty()) return runRecorded(opt);
  auto session = openSession({opt.sceneDir, opt.dataDir, opt.seed, nullptr, nullptr});
  return session ? playHeadless(*session, opt) : 2;
}

namespace {

int runRecorded(const RunOptions& opt) {
  Recording rec;
  rec.path = opt.recordAudio;
  if (!rec.wav.open(rec.path)) {
    std::fprintf(stderr, "tiptoe: --record-audio: cannot write '%s'\n", rec.path.c_str());
    return 2;
  }
  auto capture = std::make_unique<eng::CaptureAudioBackend>(
      [&rec](const float* samples, int frames) { rec.add(samples, frames); });
  rec.backend = capture.get();
  capture->setStartListener([&rec](const eng::AudioClip& clip, std::int64_t frame) { rec.started(clip, frame); });
  auto session = openSession({opt.sceneDir, opt.dataDir, opt.seed, nullptr, std::move(capture)});
  if (!session) return 2;
  const int status = playHeadless(*session, opt);
  rec.finish();
  return status;
}

}  // namespace

int playHeadless(eng::World& world, const RunOptions& opt) {
  // --size / --density: the screen the game lays out for (and the ads are placed on), as a
  // device of that shape would report it.
  if (opt.width > 0 || opt.density > 0) {
    const eng::ui::Screen ui = eng::ui::UiSystem::of(world).screen();
    eng::ScreenState screen;
    screen.width = opt.width > 0 ? opt.width : ui.width;
    screen.height = opt.width > 0 ? opt.height : ui.height;
    screen.density = opt.density > 0 ? opt.density : ui.density;
    world.addService(std::make_unique<eng::ScreenInfo>(screen));
    eng::ui::UiSystem::of(world).setScreen({screen.width, screen.height, {}, screen.density});
  }
  std::unique_ptr<eng::ScriptDriver> drive;
  if (!opt.drive.empty() && !(drive = openDrive(world, opt.drive, opt.frameStep))) return 2;
  std::unique_ptr<Tamsel::AutoPlayer> bot;
  if (opt.autoplay) bot = openAutoplay(world, opt.seed);
  auto loaded = bot ? Tamsel::loadLevel(world, opt.scene, startupScene(opt.sceneDir))
                    : world.scenes().loadNow(opt.scene).status();
  if (!loaded) {
    std::fprintf(stderr, "tiptoe: %s\n", loaded.error().c_str());
    return 2;
  }
  if (drive) return playDrive(*drive);
  if (bot) return playAutoplay(*bot, opt.seed);
  const double step = opt.frameStep > 0 ? opt.frameStep : world.time().fixedDeltaTime;
  const auto frames = static_cast<long long>(opt.seconds / step + 0.5);
  world.runFrames(static_cast<int>(frames), step);

  std::printf("%s\n", runSummary(world, world.time().frameCount).dump().c_str());
  return 0;
}

std::string startupScene(const std::string& sceneDir) {
  std::ifstream in(sceneDir + "/build.json");
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_array() && !j.empty() && j[0].is_string()) return j[0].get<std::string>();
  return {};
}

nlohmann::json runSummary(eng::World& world, std::int64_t frames) {
  const auto* scene = world.scenes().activeScene();
  // Game seconds to the millisecond, as the driver prints them: the clock sums float frame
  // times, so 20 s reads 19.999999552965164.
  nlohmann::json summary = {{"scene", scene ? scene->name : ""},
                            {"seconds", std::round(world.time().time * 1000.0) / 1000.0},
                            {"frames", frames},
                            {"fixedSteps", world.fixedStepCount()},
                            {"liveObjects", world.objectCount()}};
  summary.update(Tamsel::gameSummary());
  return summary;
}

}  // namespace tiptoe
