// Kernel costs: per-component dispatch of the step hooks, and routine resumes.
#include <benchmark/benchmark.h>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace {

class Ticker : public eng::Component {
 public:
  float acc = 0;
  void FixedUpdate() override { acc += 1.0f; }
  void Update() override { acc += 0.5f; }
};

class Idle : public eng::Component {};

// One frame of 10,000 components that each have a fixed-step and a per-frame hook, at one
// fixed step per frame. Reported per component per frame.
void BM_DispatchPerComponent(benchmark::State& state) {
  eng::TypeRegistry::instance().add<Ticker>("BenchTicker");
  eng::World world;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) world.createObject("T")->addComponent<Ticker>();
  world.runFrames(1, 0.02);
  for (auto _ : state) world.runFrames(1, 0.02);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_component_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DispatchPerComponent)->Arg(10000);

eng::Routine waiter() {
  for (;;) co_await eng::NextFrame{};
}

// 10,000 routines each resumed once per frame. Reported per resume.
void BM_RoutineResume(benchmark::State& state) {
  eng::TypeRegistry::instance().add<Idle>("BenchIdle");
  eng::World world;
  auto* owner = world.createObject("Owner")->addComponent<Idle>();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) (void)owner->startRoutine(waiter());
  for (auto _ : state) world.runFrames(1, 0.02);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_resume"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(10000);

eng::Routine timed(float s) {
  for (;;) co_await eng::WaitForSeconds{s};
}

// 10,000 routines waiting on game time, a tenth of them due each frame.
void BM_RoutineTimedWaits(benchmark::State& state) {
  eng::TypeRegistry::instance().add<Idle>("BenchIdle");
  eng::World world;
  auto* owner = world.createObject("Owner")->addComponent<Idle>();
  for (int i = 0; i < 10000; ++i) (void)owner->startRoutine(timed(0.2f));
  for (auto _ : state) world.runFrames(1, 0.02);
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["ns_per_due_resume"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineTimedWaits);

}  // namespace
