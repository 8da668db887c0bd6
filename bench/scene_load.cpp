// Scene load and unload time against the scene's size: a file of n objects parsed, checked,
// built, activated and then unloaded with its world. Each figure should stay flat per object
// from 10,000 to 100,000 (the fitted complexity reads O(N)).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/boot/EngineTypes.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace {

// n root objects, each with `component` (none when empty) and spread on a grid 2 m apart,
// so that box colliders do not touch.
std::string sceneOf(int n, const char* component) {
  std::string s = R"({"objects":[)";
  for (int i = 0; i < n; ++i) {
    if (i) s += ',';
    s += R"({"name":"O)" + std::to_string(i) + R"(","position":[)" + std::to_string((i % 300) * 2) + ",0," +
         std::to_string((i / 300) * 2) + "]";
    if (*component) s += std::string(R"(,"components":[{"type":")") + component + R"("}])";
    s += '}';
  }
  return s + "]}";
}

void loadAndUnload(benchmark::State& state, const char* component) {
  eng::registerEngineTypes(eng::TypeRegistry::instance());
  const int n = static_cast<int>(state.range(0));
  const std::string text = sceneOf(n, component);
  for (auto _ : state) {
    eng::World world;
    auto r = world.scenes().loadFromText(text, "bench.json", eng::LoadSceneMode::Single);
    if (!r) state.SkipWithError(r.error().c_str());
    benchmark::DoNotOptimize(world.objectCount());
  }
  state.SetComplexityN(n);
  state.counters["time_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SceneLoadObjects(benchmark::State& state) { loadAndUnload(state, ""); }
void BM_SceneLoadBoxColliders(benchmark::State& state) { loadAndUnload(state, "BoxCollider"); }

// Components on one object: the object's list grows with each.
void BM_SceneLoadComponentsOnOneObject(benchmark::State& state) {
  eng::registerEngineTypes(eng::TypeRegistry::instance());
  const int n = static_cast<int>(state.range(0));
  std::string text = R"({"objects":[{"name":"A","components":[)";
  for (int i = 0; i < n; ++i) text += std::string(i ? "," : "") + R"({"type":"AudioSource"})";
  text += "]}]}";
  for (auto _ : state) {
    eng::World world;
    auto r = world.scenes().loadFromText(text, "bench.json", eng::LoadSceneMode::Single);
    if (!r) state.SkipWithError(r.error().c_str());
  }
  state.SetComplexityN(n);
  state.counters["time_per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// n crates (an object with a collider and a child), each placed by its own position: written
// out in the scene, or as instances of one prefab file. The file is read once per load, so the
// time per object of the instances stays near that of the same objects written out.
const char* kCrate = R"({"name": "Crate", "components": [{"type": "BoxCollider"}], "children": [{"name": "Lid"}]})";

void loadCrates(benchmark::State& state, bool viaPrefab) {
  eng::registerEngineTypes(eng::TypeRegistry::instance());
  const int n = static_cast<int>(state.range(0));
  const auto dir = std::filesystem::temp_directory_path() / ("tiptoe-bench-prefabs-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "prefabs");
  std::ofstream(dir / "prefabs" / "Crate.json") << kCrate;
  std::string text = R"({"objects":[)";
  for (int i = 0; i < n; ++i) {
    if (i) text += ',';
    const std::string pose = R"("position":[)" + std::to_string((i % 300) * 2) + ",0," + std::to_string((i / 300) * 2) + "]";
    if (viaPrefab)
      text += R"({"name":"C)" + std::to_string(i) + R"(","prefab":"prefabs/Crate.json",)" + pose + "}";
    else
      text += R"({"name":"C)" + std::to_string(i) + R"(",)" + pose +
              R"(,"components":[{"type":"BoxCollider"}],"children":[{"name":"Lid"}]})";
  }
  text += "]}";
  for (auto _ : state) {
    eng::World world;
    world.scenes().setSceneDirectory(dir.string());
    auto r = world.scenes().loadFromText(text, "bench.json", eng::LoadSceneMode::Single);
    if (!r) state.SkipWithError(r.error().c_str());
    benchmark::DoNotOptimize(world.objectCount());
  }
  std::filesystem::remove_all(dir);
  state.SetComplexityN(n);
  state.counters["time_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * n * 2,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SceneLoadCrates(benchmark::State& state) { loadCrates(state, false); }
void BM_SceneLoadPrefabInstances(benchmark::State& state) { loadCrates(state, true); }

BENCHMARK(BM_SceneLoadObjects)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_SceneLoadBoxColliders)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_SceneLoadComponentsOnOneObject)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_SceneLoadCrates)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_SceneLoadPrefabInstances)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
