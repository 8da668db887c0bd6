#include "HeadlessRunner.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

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

namespace tiptoe {

int runHeadless(const RunOptions& opt) {
  auto session = openSession({opt.sceneDir, opt.dataDir, opt.seed, nullptr, nullptr});
  if (!session) return 2;
  eng::World& world = *session;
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

  const auto summary = runSummary(world, world.time().frameCount);
  std::printf("%s\n", summary.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  return 0;
}

std::string startupScene(const std::string& sceneDir) {
  auto text = eng::readFileText(sceneDir + "/build.json");
  if (!text) return {};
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
  summary.update(Tamsel::gameSummary());
  return summary;
}

}  // namespace tiptoe
