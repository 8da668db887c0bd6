/*
 * Runs a scene without a window, in one of three ways: a drive script, the autoplay bot, or a
 * plain run for a number of game seconds. A session is opened first, with a capturing audio
 * backend when a recording is wanted, and the world then gets its screen before any scene loads.
 * The plain run ends with a JSON summary built from the world's counters and the game's own
 * fields.
 */
#include "HeadlessRunner.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "AudioRecording.h"
#include "Autoplay.h"
#include "Drive.h"
#include "Session.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/ScreenInfo.h"
#include "engine/ui/UiSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Summary.h"
#include "engine/core/JsonText.h"

namespace tiptoe {

namespace {

// --record-audio: the run plays through the capture backend, then the recording's line.
int runRecorded(const RunOptions& opt) {
  // Declared before the session, so it is destroyed after it: the session plays through a backend
  // made by this object.
  AudioRecording rec;
  // Opened first, so that a path that cannot be written ends the run before a session is set up.
  if (!rec.open(opt.recordAudio)) {
    std::fprintf(stderr, "tiptoe: --record-audio: cannot write '%s'\n", opt.recordAudio.c_str());
    return 2;
  }
  auto session = openSession({opt.sceneDir, opt.dataDir, opt.seed, nullptr, rec.makeBackend(), opt.language, {}, opt.mode});
  if (!session) return 2;
  const int status = playHeadless(*session, opt);
  rec.finish();
  return status;
}

}  // namespace

int runHeadless(const RunOptions& opt) {
  if (!opt.recordAudio.empty()) return runRecorded(opt);
  auto session = openSession({opt.sceneDir, opt.dataDir, opt.seed, nullptr, nullptr, opt.language, {}, opt.mode});
  return session ? playHeadless(*session, opt) : 2;
}

int playHeadless(eng::World& world, const RunOptions& opt) {
  // The screen comes before the load, so the scene starts with its final size.
  applyHeadlessScreen(world, opt);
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
  // A script wins over the bot when both are asked for, though the scene was then loaded the bot's
  // way.
  if (drive) return playDrive(*drive);
  if (bot) return playAutoplay(world, *bot, opt.seed);
  const double step = opt.frameStep > 0 ? opt.frameStep : world.time().fixedDeltaTime;
  // Adding a half rounds to the nearest frame: 5 s at 0.02 s is 250, even if the division lands
  // just under it. The longest run at the shortest step, 86400 s at 0.001 s, is 86,400,000 frames,
  // which still fits an int.
  const auto frames = static_cast<long long>(opt.seconds / step + 0.5);
  world.runFrames(static_cast<int>(frames), step);

  std::printf("%s\n", eng::dumpJson(runSummary(world, world.time().frameCount)).c_str());
  return 0;
}

void applyHeadlessScreen(eng::World& world, const RunOptions& opt) {
  eng::ScreenState screen;
  screen.width = opt.width > 0 ? opt.width : kHeadlessWidth;
  // The size is taken as a pair: width 0 brings in both defaults, whatever the height holds.
  screen.height = opt.width > 0 ? opt.height : kHeadlessHeight;
  screen.density = opt.density > 0 ? opt.density : kHeadlessDensity;
  world.addService(std::make_unique<eng::ScreenInfo>(screen));
  eng::ui::UiSystem::of(world).setScreen({screen.width, screen.height, {}, screen.density});
}

std::string startupScene(const std::string& sceneDir) {
  auto text = eng::readFileText(sceneDir + "/build.json");
  if (!text) return {};
  // Parsing without exceptions turns bad JSON into a value that is not an array, so it ends in the
  // empty name like a missing file.
  auto j = nlohmann::json::parse(text.value(), nullptr, false);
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
  // Merged last, so a game field with the same key replaces the one set above.
  summary.update(Tamsel::gameSummary());
  return summary;
}

}  // namespace tiptoe
