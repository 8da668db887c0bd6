// The game's own level (scenes/GamePlay.json) as the player meets it: the booted game, both
// parents, the dog, every zone and the player.
//
//   BM_HouseMemory        resident memory step by step in a fresh process, to name what takes
//                         it: the GL driver and context, the renderer's meshes, textures and
//                         font (its files opened; text_atlas_mb and text_glyphs: its atlas
//                         after the first frame), the game's boot (synthesised sounds, the
//                         type registry), the level (objects, colliders, navigation mesh) and
//                         the first frame drawn.
//                         Counters in MB; runs first, so nothing before it has grown the heap.
//                         res_<group>_mb: the resident memory at the first frame by what it
//                         is mapped from (floor/ResidentMap.h), to set against the floor's.
//   BM_HouseFixedStep     one fixed step of the whole level: a frame at the fixed step less a
//                         frame with no step (same updates, routines and tweens), both timed
//                         alternately, game time kept running through ad breaks. Counters:
//                         step_us (median), frame_us, tick_us.
//   BM_HouseFlight        a frame in a hidden 1280x720 window on llvmpipe while the player
//                         flies through every room (World::tick, render, present, glFinish),
//                         as the house500 flight does. Counters: median_ms, p95_ms, fps, cpu_ms
//                         (all threads, per frame), p95_view_ms (each view's median over the
//                         three passes, then their 95th percentile), meshes_drawn (median), rooms, path_m, legs_off_mesh (legs flown straight, as the mesh had no
//                         path), ms_<Room> (the median frame while the camera is in that room),
//                         peak_rss_mb. Run it on two cores with
//                         LP_NUM_THREADS=2 taskset -c 0,1.
//   BM_HouseColdStart     the tiptoe executable's screenshot of the level: process start to the
//                         first finished frame, and its peak resident memory.
//   BM_HouseMemoryCollector the memory collector (GarbageMemoryManager) in the drawn level:
//                         its own per-frame look (collector_us, median, and collector_p99_us)
//                         beside the level's frame at the start point (frame_ms) and its share
//                         of it (frame_share_pct); then one collection as it runs past the high
//                         water after the main menu gave way to the level: the menu's uploads
//                         dropped and the heap trimmed (collect_ms, freed_mb, rss_before_mb,
//                         rss_after_mb).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/resource.h>

#include <nlohmann/json.hpp>

#include "BenchSupport.h"
#include "floor/ResidentMap.h"

#include "ads/device/GarbageMemoryManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/MeshAssets.h"
#include "engine/gfx/MeshLibrary.h"
#include "engine/core/World.h"
#include "engine/gfx/GlRenderer.h"
#include "engine/navigation/NavMeshComponents.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/player/FirstPersonController.h"
#include "engine/render/Camera.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Boot.h"
#include "game/map/LevelMap.h"

namespace {

using eng::Vector3;

constexpr int kWidth = 1280, kHeight = 720;
constexpr const char* kLevel = "GamePlay";
constexpr float kEyeHeight = 1.45f;  // metres above the floor: the player's camera

double residentMB(const char* field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field, 0) == 0) return std::strtod(line.c_str() + std::strlen(field), nullptr) / 1024.0;
  return 0;
}
double rssMB() { return residentMB("VmRSS:"); }
double peakMB() { return residentMB("VmHWM:"); }



// The level booted as the executable boots it, on a memory store and a manual clock.
struct Level {
  std::unique_ptr<eng::KeyValueStore> previous = eng::Prefs::install(eng::makeMemoryStore());
  std::unique_ptr<eng::World> world;
  std::string error;

  Level() {
    eng::Log::setStderr(false);  // the level's warnings are no part of the figures
    eng::WorldSettings ws;
    ws.sceneDirectory = TIPTOE_SCENE_DIR;
    world = std::make_unique<eng::World>(ws);
    if (auto st = Tamsel::bootWorld(*world, {TIPTOE_SCENE_DIR, nullptr}); !st) {
      error = st.error();
      return;
    }
    if (auto r = world->scenes().loadNow(kLevel); !r) error = r.error();
  }
  ~Level() {
    world.reset();
    eng::Prefs::install(std::move(previous));
  }
  // Every start routine has found the hub by then.
  void settle() { world->runFrames(60, world->time().fixedDeltaTime); }
};

struct Gl {
  std::unique_ptr<eng::Platform> platform;
  std::unique_ptr<eng::Window> window;
  std::unique_ptr<eng::gfx::Renderer> renderer;
  std::string error;

  bool openWindow() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto p = eng::createSdlPlatform({false});
    if (!p) return error = p.error(), false;
    platform = std::move(p.value());
    eng::WindowSettings ws;
    ws.width = kWidth;
    ws.height = kHeight;
    ws.hidden = true;
    ws.vsync = false;
    auto w = platform->createWindow(ws);
    if (!w) return error = w.error(), false;
    window = std::move(w.value());
    return true;
  }
  bool openRenderer() {
    eng::gfx::RenderSettings rs;
    rs.assetDirectory = TIPTOE_ASSET_DIR;
    auto r = eng::gfx::createGlRenderer(rs);
    if (!r) return error = r.error(), false;
    renderer = std::move(r.value());
    return true;
  }
  void frame(eng::World& world) {
    renderer->render(world, kWidth, kHeight);
    window->present();
    renderer->finish();
  }
};

// The GL driver stays loaded until the process ends, as the executable keeps it: unloading it
// strands the driver's own allocations.
Gl& keptGl() {
  static Gl& gl = *new Gl;
  return gl;
}

void BM_HouseMemory(benchmark::State& state) {
  eng::Log::setStderr(false);
  for (auto _ : state) {
    const double base = rssMB();
    Gl& gl = keptGl();
    if (!gl.window && !gl.openWindow()) return state.SkipWithError(("no window: " + gl.error).c_str());
    const double afterContext = rssMB();
    // The renderer's own start-up, piece by piece: the generated meshes (which it loads again,
    // replacing these), the font atlas (built and dropped here), then the renderer itself:
    // its shaders compiled by the driver and every upload.
    eng::gfx::loadMeshAssets(TIPTOE_ASSET_DIR);
    const double afterMeshes = rssMB();
    { auto atlas = eng::gfx::FontAtlas::build(); }
    const double afterFont = rssMB();
    if (!gl.renderer && !gl.openRenderer()) return state.SkipWithError(("no renderer: " + gl.error).c_str());
    const double afterRenderer = rssMB();
    state.counters["mesh_load_mb"] = afterMeshes - afterContext;
    state.counters["font_atlas_mb"] = afterFont - afterMeshes;
    auto previous = eng::Prefs::install(eng::makeMemoryStore());
    {
      eng::WorldSettings ws;
      ws.sceneDirectory = TIPTOE_SCENE_DIR;
      eng::World world(ws);
      if (auto st = Tamsel::bootWorld(world, {TIPTOE_SCENE_DIR, nullptr}); !st) return state.SkipWithError(st.error().c_str());
      const double afterBoot = rssMB();
      if (auto r = world.scenes().loadNow(kLevel); !r) return state.SkipWithError(r.error().c_str());
      world.runFrames(1, 0);  // Start: the navigation mesh is loaded or built here
      const double afterLevel = rssMB();
      gl.frame(world);
      const double afterFrame = rssMB();
      // What of that is the game's own data, counted exactly.
      double meshBytes = 0;
      const auto& meshes = eng::gfx::MeshLibrary::instance();
      for (int id = 0; id < meshes.count(); ++id)
        meshBytes += static_cast<double>(meshes.mesh(id).vertices.size() * sizeof(eng::gfx::MeshVertex) +
                                         meshes.mesh(id).indices.size() * sizeof(std::uint32_t));
      eng::NavMeshSurface* surface = eng::NavMeshSurface::current();
      const double navBytes = surface ? static_cast<double>(surface->mesh().save().size()) : 0;
      state.counters["meshes_mb"] = meshBytes / (1024.0 * 1024.0);
      state.counters["navmesh_mb"] = navBytes / (1024.0 * 1024.0);
      state.counters["objects"] = static_cast<double>(world.objectCount());
      state.counters["gl_context_mb"] = afterContext - base;
      state.counters["renderer_mb"] = afterRenderer - afterFont;
      state.counters["game_boot_mb"] = afterBoot - afterRenderer;
      state.counters["level_mb"] = afterLevel - afterBoot;
      state.counters["first_frame_mb"] = afterFrame - afterLevel;
      // The UI font's atlas after the level's first frame: it fills as text is drawn.
      const auto& drawn = gl.renderer->stats();
      state.counters["text_atlas_mb"] = static_cast<double>(drawn.textAtlasBytes) / (1024.0 * 1024.0);
      state.counters["text_glyphs"] = drawn.textGlyphs;
      state.counters["before_mb"] = base;
      state.counters["total_mb"] = afterFrame;
      // The same memory by what it is mapped from, beside the floor program's own map.
      for (const auto& [name, mb] : resident::byGroupCounters()) state.counters[name] = mb;
    }
    eng::Prefs::install(std::move(previous));
  }
}
BENCHMARK(BM_HouseMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HouseFixedStep(benchmark::State& state) {
  Level level;
  if (!level.error.empty()) return state.SkipWithError(level.error.c_str());
  level.settle();
  eng::World& world = *level.world;
  const double step = world.time().fixedDeltaTime;
  std::vector<double> steps, frames, ticks;
  using clock = std::chrono::steady_clock;
  for (auto _ : state) {
    // A timed ad break or a modal panel stops game time; the step is measured in play.
    world.time().timeScale = 1;
    const std::int64_t before = world.fixedStepCount();
    const auto t0 = clock::now();
    world.runFrames(1, step);
    const auto t1 = clock::now();
    if (world.fixedStepCount() != before + 1) return state.SkipWithError("a frame at the fixed step ran no step");
    world.runFrames(1, 0);
    const auto t2 = clock::now();
    const double tick = std::chrono::duration<double, std::micro>(t1 - t0).count();
    const double frame = std::chrono::duration<double, std::micro>(t2 - t1).count();
    ticks.push_back(tick);
    frames.push_back(frame);
    steps.push_back(tick - frame);
    state.SetIterationTime(std::max(0.0, tick - frame) * 1e-6);
  }
  state.counters["step_us"] = bench::percentile(steps, 0.5);
  state.counters["frame_us"] = bench::percentile(frames, 0.5);
  state.counters["tick_us"] = bench::percentile(ticks, 0.5);
}
// A fixed count: the samples are kept, and 20,000 steps are 400 s of play.
BENCHMARK(BM_HouseFixedStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000);

// The flight: from the spawn point through the middle of every room, nearest room next, along
// the navigation mesh's paths (through the doors) where it has one, else straight; with no
// rooms, round the level's corners 1.5 m in.
struct Flight {
  std::vector<Vector3> points;  // on the floor
  std::vector<float> along;     // metres from the start to each point
  int rooms = 0;
  int legs = 0, legsOnMesh = 0;  // stop to stop; walked along the navigation mesh
  Tamsel::LevelPlan plan;

  // The room a point of the plan lies in, by its box; "" in none.
  std::string roomAt(Vector3 p) const {
    for (const auto& r : plan.rooms)
      if (std::abs(p.x - r.centre.x) <= r.size.x * 0.5f && std::abs(p.z - r.centre.z) <= r.size.z * 0.5f) return r.name;
    return "";
  }

  float length() const { return along.empty() ? 0 : along.back(); }
  Vector3 at(float s) const {
    if (points.size() == 1) return points[0];
    s = std::clamp(s, 0.0f, length());
    auto it = std::upper_bound(along.begin(), along.end(), s);
    const auto i = static_cast<std::size_t>(std::clamp<long>(it - along.begin(), 1, static_cast<long>(points.size()) - 1));
    const float seg = along[i] - along[i - 1];
    return eng::lerp(points[i - 1], points[i], seg > 0 ? (s - along[i - 1]) / seg : 0);
  }
};

Flight planFlight(eng::World& world) {
  Flight f;
  f.plan = Tamsel::readLevelPlan(world);
  const Tamsel::LevelPlan& plan = f.plan;
  auto onFloor = [&](eng::Vector2 p) { return Vector3{p.x, Tamsel::floorHeight(plan, p, 0), p.y}; };
  std::vector<Vector3> stops{onFloor(plan.spawn.value_or(eng::Vector2{}))};
  std::vector<Vector3> left;
  for (const auto& r : plan.rooms) left.push_back(onFloor({r.centre.x, r.centre.z}));
  f.rooms = static_cast<int>(left.size());
  if (left.empty())
    for (eng::Vector2 c : {eng::Vector2{plan.min.x + 1.5f, plan.min.y + 1.5f}, eng::Vector2{plan.max.x - 1.5f, plan.min.y + 1.5f},
                           eng::Vector2{plan.max.x - 1.5f, plan.max.y - 1.5f}, eng::Vector2{plan.min.x + 1.5f, plan.max.y - 1.5f}})
      stops.push_back(onFloor(c));
  while (!left.empty()) {
    auto next = std::min_element(left.begin(), left.end(), [&](Vector3 a, Vector3 b) {
      return eng::distance(a, stops.back()) < eng::distance(b, stops.back());
    });
    stops.push_back(*next);
    left.erase(next);
  }
  eng::NavMeshSurface* surface = eng::NavMeshSurface::current();
  f.points.push_back(stops[0]);
  for (std::size_t i = 1; i < stops.size(); ++i) {
    auto path = surface ? surface->mesh().findPath(stops[i - 1], stops[i]) : eng::Result<eng::NavPath>::fail("no mesh");
    ++f.legs;
    if (path && path->corners.size() >= 2 && !path->partial) {
      ++f.legsOnMesh;
      for (std::size_t k = 1; k < path->corners.size(); ++k) f.points.push_back(path->corners[k]);
    } else {
      f.points.push_back(stops[i]);
    }
  }
  float s = 0;
  for (std::size_t i = 0; i < f.points.size(); ++i) {
    if (i > 0) s += eng::distance(f.points[i - 1], f.points[i]);
    f.along.push_back(s);
  }
  return f;
}

void BM_HouseFlight(benchmark::State& state) {
  Gl& gl = keptGl();
  if (!gl.window && !gl.openWindow()) return state.SkipWithError(("no window: " + gl.error).c_str());
  if (!gl.renderer && !gl.openRenderer()) return state.SkipWithError(("no renderer: " + gl.error).c_str());
  Level level;
  if (!level.error.empty()) return state.SkipWithError(level.error.c_str());
  level.settle();
  eng::World& world = *level.world;
  auto* player = world.findObjectOfType<eng::FirstPersonController>();
  if (!player || !player->cameraPivot) return state.SkipWithError("the level has no player with a camera");
  eng::GameObject& body = player->gameObject();
  eng::GameObject& camera = *player->cameraPivot;
  const float eyeAboveBody = camera.transform().position().y - body.transform().position().y;
  const Flight flight = planFlight(world);
  // One frame per 10 cm walked, at least the house500 flight's 300; 30 frames of warm-up.
  const int frames = std::max(300, static_cast<int>(flight.length() / 0.1f));
  auto place = [&](int f) {
    const float s = flight.length() * static_cast<float>(f) / static_cast<float>(frames - 1);
    const Vector3 foot = flight.at(s);
    Vector3 ahead = flight.at(s + 1.5f);
    if (eng::distance(ahead, foot) < 0.05f) ahead = foot + body.transform().forward();
    const Vector3 eye = foot + Vector3{0, kEyeHeight, 0};
    body.transform().setPosition(eye - Vector3{0, eyeAboveBody, 0});
    const Vector3 d = ahead - foot;
    body.transform().setEulerAngles({0, std::atan2(d.x, d.z) * 57.2957795f, 0});
    camera.transform().setLocalEulerAngles({8, 0, 0});  // a little down, as a player walks
  };
  auto drawFrame = [&] {
    world.runFrames(1, world.time().fixedDeltaTime);
    gl.frame(world);
  };
  place(0);
  for (int i = 0; i < 30; ++i) drawFrame();
  std::vector<double> all, drawn;
  std::map<std::string, std::vector<double>> byRoom;  // frame times by the room the camera is in
  const double cpuStart = bench::processCpuSeconds();
  for (auto _ : state) {
    double total = 0;
    for (int f = 0; f < frames; ++f) {
      place(f);
      const auto t0 = std::chrono::steady_clock::now();
      drawFrame();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      all.push_back(ms);
      drawn.push_back(gl.renderer->stats().meshesDrawn);
      byRoom[flight.roomAt(camera.transform().position())].push_back(ms);
      total += ms;
    }
    state.SetIterationTime(total / 1000.0);
  }
  const double median = bench::percentile(all, 0.5);
  state.counters["median_ms"] = median;
  state.counters["p95_ms"] = bench::percentile(all, 0.95);
  // The same view's median over the passes, then the 95th percentile of those: what the views
  // cost without the stalls a shared machine adds to single frames.
  std::vector<double> views;
  const auto passes = all.size() / static_cast<std::size_t>(frames);
  for (int f = 0; f < frames && passes > 0; ++f) {
    std::vector<double> same;
    for (std::size_t k = 0; k < passes; ++k) same.push_back(all[k * static_cast<std::size_t>(frames) + static_cast<std::size_t>(f)]);
    views.push_back(bench::percentile(same, 0.5));
  }
  state.counters["p95_view_ms"] = bench::percentile(views, 0.95);
  state.counters["fps"] = median > 0 ? 1000.0 / median : 0;
  state.counters["cpu_ms"] = (bench::processCpuSeconds() - cpuStart) * 1000.0 / static_cast<double>(std::max<std::size_t>(1, all.size()));
  state.counters["meshes_drawn"] = bench::percentile(drawn, 0.5);  // per frame, after room and frustum culling
  state.counters["rooms"] = flight.rooms;
  // Which views cost the most: the median frame in each room ("ms_" alone: between rooms).
  for (const auto& [room, times] : byRoom) state.counters["ms_" + room] = bench::percentile(times, 0.5);
  state.counters["legs_off_mesh"] = flight.legs - flight.legsOnMesh;
  state.counters["path_m"] = flight.length();
  state.counters["peak_rss_mb"] = peakMB();
}
// Named by the cores it may use, so one summary holds both runs: ".../two_cores" under
// LP_NUM_THREADS=2 taskset -c 0,1 (or on a machine of two cores), ".../all_cores" otherwise.
const bool kFlightRegistered = [] {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
  const std::string name = std::string("BM_HouseFlight/") + (cores > 0 && cores <= 2 ? "two_cores" : "all_cores");
  benchmark::RegisterBenchmark(name.c_str(), BM_HouseFlight)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
  return true;
}();

void BM_HouseMemoryCollector(benchmark::State& state) {
  Gl& gl = keptGl();
  if (!gl.window && !gl.openWindow()) return state.SkipWithError(("no window: " + gl.error).c_str());
  if (!gl.renderer && !gl.openRenderer()) return state.SkipWithError(("no renderer: " + gl.error).c_str());
  Level level;
  if (!level.error.empty()) return state.SkipWithError(level.error.c_str());
  eng::World& world = *level.world;
  // The run as a player has it: the menu drawn first, then the level with the collector kept
  // from the start-up scene.
  if (auto r = world.scenes().loadNow("MainMenu"); !r) return state.SkipWithError(r.error().c_str());
  for (int i = 0; i < 30; ++i) {
    world.runFrames(1, world.time().fixedDeltaTime);
    gl.frame(world);
  }
  auto* kept = world.createObject("Collector");
  world.dontDestroyOnLoad(kept);
  auto* collector = kept->addComponent<GarbageMemoryManager>();
  if (auto r = world.scenes().loadNow(kLevel); !r) return state.SkipWithError(r.error().c_str());
  level.settle();
  std::vector<double> frames, looks;
  using clock = std::chrono::steady_clock;
  for (auto _ : state) {
    for (int f = 0; f < 200; ++f) {
      const auto t0 = clock::now();
      world.runFrames(1, world.time().fixedDeltaTime);
      gl.frame(world);
      frames.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count());
    }
    // The look every frame makes, timed alone: the house's frame holds one of these.
    for (int k = 0; k < 20000; ++k) {
      const auto t0 = clock::now();
      collector->Update();
      looks.push_back(std::chrono::duration<double, std::micro>(clock::now() - t0).count());
    }
    state.SetIterationTime(bench::percentile(looks, 0.5) * 1e-6);
  }
  const double frame = bench::percentile(frames, 0.5), look = bench::percentile(looks, 0.5);
  state.counters["frame_ms"] = frame;
  state.counters["collector_us"] = look;
  state.counters["collector_p99_us"] = bench::percentile(looks, 0.99);
  state.counters["frame_share_pct"] = frame > 0 ? look / (frame * 1000.0) * 100.0 : 0;
  // One collection, as it runs past the high water.
  const double before = static_cast<double>(eng::residentMemoryBytes()) / 1048576.0;
  const auto t0 = clock::now();
  const std::size_t freed = GarbageMemoryManager::collect(world, eng::releaseFreeHeap);
  state.counters["collect_ms"] = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
  state.counters["freed_mb"] = static_cast<double>(freed) / 1048576.0;
  state.counters["rss_before_mb"] = before;
  state.counters["rss_after_mb"] = static_cast<double>(eng::residentMemoryBytes()) / 1048576.0;
  gl.frame(world);  // the level draws on, its uploads kept
}
BENCHMARK(BM_HouseMemoryCollector)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);

void BM_HouseColdStart(benchmark::State& state) {
  const std::string cmd = std::string(TIPTOE_TIPTOE_EXE) + " --screenshot /tmp/tiptoe-bench-house.png --scene " + kLevel +
                          " --size 1280x720 --data-dir /tmp/tiptoe-bench-house-data 2>/dev/null";
  bench::coldStart(state, cmd);
}
BENCHMARK(BM_HouseColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
