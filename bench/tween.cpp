// Tween service costs: advancing running move tweens, per tween per update.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenService.h"

namespace {

// 1,000 local move tweens on their own objects, long enough never to finish. One advance of
// the service per iteration, as afterUpdate does each frame. Reported per tween.
void BM_MoveTweenUpdate(benchmark::State& state) {
  eng::World world;
  eng::TweenService tweens;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto* o = world.createObject("Mover");
    tweens.moveLocal(*o, {float(i), 1, 2}, 1e6f).setEase(eng::Ease::OutQuad);
  }
  tweens.advance(1.0f / 60, 1.0f / 60);  // past the start: values captured
  for (auto _ : state) tweens.advance(1.0f / 60, 1.0f / 60);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_tween_update"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MoveTweenUpdate)->Arg(1000);

// The same through whole frames of a world (the service's share plus the frame's own cost).
void BM_MoveTweenFrame(benchmark::State& state) {
  eng::World world;
  auto& tweens = world.addService(std::make_unique<eng::TweenService>());
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) tweens.moveLocal(*world.createObject("Mover"), {float(i), 1, 2}, 1e6f);
  world.runFrames(1, 1.0 / 60);
  for (auto _ : state) world.runFrames(1, 1.0 / 60);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_tween_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MoveTweenFrame)->Arg(1000);

}  // namespace
