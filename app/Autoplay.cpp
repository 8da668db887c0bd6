#include "Autoplay.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "Chaos.h"
#include "PlayInvariants.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/core/JsonText.h"

namespace tiptoe {

std::unique_ptr<Tamsel::AutoPlayer> openAutoplay(eng::World& world, std::uint64_t seed) {
  // The run's warnings and errors go into its summary line; stdout keeps only the JSON lines.
  eng::Log::setStderr(false);
  Tamsel::AutoplaySettings settings;
  settings.seed = seed;
  // TIPTOE_AUTOPLAY_CATCH=TASK[:dog|:parent] fixes the catch, to follow one in a level.
  if (const char* v = std::getenv("TIPTOE_AUTOPLAY_CATCH"); v && *v) {
    settings.catchAtTask = std::atoi(v);
    const std::string_view s(v);
    if (s.ends_with(":dog")) settings.catcher = Tamsel::AutoplaySettings::Catcher::Dog;
    if (s.ends_with(":parent")) settings.catcher = Tamsel::AutoplaySettings::Catcher::Parent;
  }
  // TIPTOE_AUTOPLAY_TRACE=1 prints every script the bot plays on stderr, to follow a level.
  if (const char* v = std::getenv("TIPTOE_AUTOPLAY_TRACE"); v && *v && std::string_view(v) != "0")
    settings.trace = [](double t, const std::string& steps) { std::fprintf(stderr, "%.2f %s\n", t, steps.c_str()); };
  return std::make_unique<Tamsel::AutoPlayer>(world, settings);
}

int playAutoplay(eng::World& world, Tamsel::AutoPlayer& bot, std::uint64_t seed) {
  // TIPTOE_AUTOPLAY_CHAOS=1 throws faults at the run and checks the invariants every frame.
  const char* chaosFlag = std::getenv("TIPTOE_AUTOPLAY_CHAOS");
  if (!chaosFlag || !*chaosFlag || std::string_view(chaosFlag) == "0") {
    const Tamsel::AutoplayResult& result = bot.run();
    std::printf("%s\n", eng::dumpJson(result.summary(seed)).c_str());
    std::fflush(stdout);
    return result.escaped ? 0 : 1;
  }
  Chaos chaos(world, seed);
  Invariants invariants(world);
  world.scenes().onSceneLoaded([&](const eng::SceneInfo&, eng::LoadSceneMode) { invariants.sceneLoaded(); });
  const double dt = world.time().fixedDeltaTime;
  while (bot.beforeFrame()) {
    chaos.beforeFrame();
    world.runFrames(1, dt);
    if (auto broke = invariants.check()) {
      std::fprintf(stderr, "tiptoe: chaos seed %llu failed at frame %lld (game second %.3f): %s\n",
                   static_cast<unsigned long long>(seed), static_cast<long long>(world.time().frameCount),
                   world.time().time, broke->c_str());
      return 1;
    }
  }
  const Tamsel::AutoplayResult& result = bot.result();
  nlohmann::ordered_json summary = result.summary(seed);
  summary["chaos"] = chaos.counts();
  summary["highestTask"] = invariants.highestTask;
  std::printf("%s\n", eng::dumpJson(summary).c_str());
  std::fflush(stdout);
  if (!result.escaped)
    std::fprintf(stderr, "tiptoe: chaos seed %llu did not escape (stuck at task %d)\n",
                 static_cast<unsigned long long>(seed), result.stuckTask);
  return result.escaped ? 0 : 1;
}

}  // namespace tiptoe
