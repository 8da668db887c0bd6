// The headless autoplay of the whole level: the bot plays GamePlay from its start to the
// complete panel, as `tiptoe --headless --autoplay` does. The figure is game time per wall
// second ("x_real_time", a multiple of real time; the target is 1,000). Start-up, the level's
// load and its first frame (which starts every object) are left out; every iteration plays a
// fresh world with the next seed. The timed part runs on one thread: `taskset -c 0
// bench_autoplay` gives the one-core figure.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/ScreenInfo.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/tools/ToolBoot.h"

namespace {

void BM_AutoplayLevel(benchmark::State& state) {
  eng::Log::setStderr(false);
  double gameSeconds = 0;
  std::int64_t frames = 0;
  std::uint64_t seed = 0;
  int escaped = 0, runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    eng::Random::InitState(seed);
    eng::Prefs::install(eng::makeMemoryStore());
    auto world = std::make_unique<eng::World>();
    if (auto st = Tamsel::tools::bootWorld(*world, {TIPTOE_SOURCE_DIR "/scenes", nullptr}); !st) {
      state.SkipWithError(st.error().c_str());
      break;
    }
    // A phone held sideways, as `tiptoe --autoplay` lays the screen out.
    world->addService(std::make_unique<eng::ScreenInfo>(eng::ScreenState{2340, 1080, {}, 3}));
    eng::ui::UiSystem::of(*world).setScreen({2340, 1080, {}, 3});
    if (auto r = Tamsel::loadLevel(*world, "GamePlay", "Splash"); !r) {
      state.SkipWithError(r.error().c_str());
      break;
    }
    // The first frame starts every object (and builds a navigation mesh that is not baked).
    world->runFrames(1, world->time().fixedDeltaTime);
    Tamsel::AutoplaySettings settings;
    settings.seed = seed++;
    settings.output = [](const std::string&) {};
    Tamsel::AutoPlayer bot(*world, settings);
    state.ResumeTiming();
    const Tamsel::AutoplayResult& result = bot.run();
    state.PauseTiming();
    gameSeconds += result.seconds;
    frames += result.frames;
    escaped += result.escaped ? 1 : 0;
    ++runs;
    world.reset();
    state.ResumeTiming();
  }
  state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["frames_per_run"] = runs ? static_cast<double>(frames) / runs : 0;
  state.counters["escaped_share"] = runs ? static_cast<double>(escaped) / runs : 0;
}
BENCHMARK(BM_AutoplayLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
