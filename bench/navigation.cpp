// Navigation costs on the shared house500 scene: baking the mesh from its 500 boxes,
// loading the baked bytes instead, and one agent update while walking a long path.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"

namespace {

using eng::NavAgent;
using eng::NavMesh;
using eng::NavMeshInput;
using eng::Vector3;

// Every box is static: floor slabs and furniture tops are candidate floor, all are obstacles.
const NavMeshInput& house() {
  static const NavMeshInput input = [] {
    std::ifstream file(TIPTOE_SHARED_DIR "/bench/house500.json");
    if (!file) throw std::runtime_error("cannot open " TIPTOE_SHARED_DIR "/bench/house500.json");
    const nlohmann::json scene = nlohmann::json::parse(file);
    NavMeshInput in;
    for (const auto& box : scene.at("boxes")) {
      const auto& c = box.at("center");
      const auto& s = box.at("size");
      in.addBox({c[0].get<float>(), c[1].get<float>(), c[2].get<float>()},
                {s[0].get<float>(), s[1].get<float>(), s[2].get<float>()});
    }
    return in;
  }();
  return input;
}

const NavMesh& houseMesh() {
  static const NavMesh mesh = [] {
    NavMesh m;
    if (eng::Status s = m.build(house()); !s) throw std::runtime_error(s.error());
    return m;
  }();
  return mesh;
}

// Argument: build threads (0: one per hardware thread, the default setting).
void BM_NavMeshBuildHouse500(benchmark::State& state) {
  const NavMeshInput& input = house();
  eng::NavMeshSettings settings;
  settings.buildThreads = static_cast<int>(state.range(0));
  NavMesh mesh;
  for (auto _ : state) {
    eng::Status s = mesh.build(input, settings);
    if (!s) state.SkipWithError(s.error().c_str());
  }
  const eng::NavMeshStats stats = mesh.stats();
  state.counters["tiles"] = stats.tiles;
  state.counters["polygons"] = stats.polygons;
}
BENCHMARK(BM_NavMeshBuildHouse500)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_NavMeshLoadHouse500(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = houseMesh().save();
  NavMesh mesh;
  for (auto _ : state) {
    eng::Status s = mesh.load(bytes);
    if (!s) state.SkipWithError(s.error().c_str());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_NavMeshLoadHouse500)->Unit(benchmark::kMillisecond);

// From the garden's far corner, in through the front door, to the back room.
constexpr Vector3 kGarden{-9, -0.1f, -12};
constexpr Vector3 kBackRoom{15, 0, 9};

void BM_NavMeshFindPathHouse500(benchmark::State& state) {
  const NavMesh& mesh = houseMesh();
  std::size_t corners = 0;
  for (auto _ : state) {
    auto path = mesh.findPath(kGarden, kBackRoom);
    corners = path.isOk() ? path->corners.size() : 0;
    benchmark::DoNotOptimize(corners);
  }
  auto path = mesh.findPath(kGarden, kBackRoom);
  if (!path || path->partial) state.SkipWithError("no complete path through the house");
  else state.counters["metres"] = path->length();
  state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(BM_NavMeshFindPathHouse500)->Unit(benchmark::kMicrosecond);

// Steady walking: the agent goes back and forth between the two ends, re-planning (untimed)
// each time it arrives.
void BM_NavAgentUpdateHouse500(benchmark::State& state) {
  const NavMesh& mesh = houseMesh();
  NavAgent agent(mesh);
  agent.settings().speed = 1.5f;
  bool outbound = true;
  if (!agent.warp(kGarden) || !agent.setDestination(kBackRoom)) {
    state.SkipWithError("the agent cannot walk the house");
    return;
  }
  const float length = agent.remainingDistance();
  int arrivals = 0;
  for (auto _ : state) {
    agent.update(1.0f / 60.0f);
    if (!agent.hasPath()) {
      state.PauseTiming();
      arrivals += agent.hasArrived() ? 1 : 0;
      outbound = !outbound;
      agent.setDestination(outbound ? kBackRoom : kGarden);
      state.ResumeTiming();
    }
  }
  state.counters["path_m"] = length;
  state.counters["arrivals"] = arrivals;
}
BENCHMARK(BM_NavAgentUpdateHouse500);

}  // namespace
