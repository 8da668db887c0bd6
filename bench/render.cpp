// Renderer benchmarks on the shared house500 scene (../shared/bench/house500.json): 500 boxes,
// one directional and three point lights, a camera flown along a path at 1280x720, 70 degrees
// vertical field of view, far plane 100 m, drawn offscreen by SDL's offscreen driver.
//
//   BM_House500Flight      one iteration flies the whole path after the warm-up frames; a frame
//                          is World::tick, render, present and glFinish. Counters: median_ms,
//                          p95_ms, fps (at the median), cpu_ms (all threads, per frame),
//                          meshes_drawn (median over the frames),
//                          peak_rss_mb.
//   BM_House500x8Flight    the same flight through eight copies of the house on a 40 m grid
//                          (4 x 2, the flown copy second in the first row): the other copies
//                          stand behind its walls and each other, as in a scene with no rooms
//                          to cull by. TIPTOE_BENCH_OCCLUSION=0 draws them without the
//                          occlusion test.
//                          TIPTOE_BENCH_PICTURES=DIR writes every 30th frame of a flight to
//                          DIR/<copies>_<frame>.png after the timed passes, to compare settings.
//   BM_ColdStartToFirstFrame  starts the tiptoe executable on the same scene for a screenshot and
//                          reads back its time from process start to the first finished frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <nlohmann/json.hpp>

#include "BenchSupport.h"

#include "engine/boot/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/gfx/GlRenderer.h"
#include "engine/gfx/RenderEnvironment.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace {

using eng::Vector3;
using json = nlohmann::json;

// Two ways of measuring one scene file. The flight benchmark builds the JSON into a World in this
// process, draws it into a hidden window and times each frame by hand. The cold start benchmark
// turns the same JSON into an engine scene file and hands that to a separate executable. Boxes,
// lights, ambient colour and camera lens are therefore set up twice, in House and in
// writeSceneFile, and a change to one needs the same change in the other for the figures to
// describe the same picture.
constexpr int kWidth = 1280, kHeight = 720;
const char* const kScenePath = TIPTOE_SHARED_DIR "/bench/house500.json";

Vector3 vec(const json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

// Gives a null json when the file cannot be opened, which both benchmarks test before use. A file
// that opens but does not parse throws from json::parse instead.
json loadHouse() {
  std::ifstream in(kScenePath);
  return in ? json::parse(in) : json();
}

// Reads the kernel's high-water mark for the whole process, so memory used by benchmarks run
// earlier in it counts too. The value follows the six characters of the label in kB: 204800 gives
// 200. Without that line, as on a system with no /proc, the result is 0.
double peakResidentMB() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return 0;
}

struct Waypoint {
  Vector3 position, target;
};

// The house as engine objects: a MeshRenderer cube per box, the lights and the camera.
struct House {
  // The engine's component types, registered before the world is built.
  bool registered = (eng::registerEngineTypes(eng::TypeRegistry::instance()), true);
  // Members are initialised in declaration order, so this must stay below registered.
  eng::World world;
  eng::GameObject* camera = nullptr;
  std::vector<Waypoint> path;
  int frames = 0, warmup = 0;

  // `copies` houses on a 40 m grid, four to a row; the camera flies through the second.
  explicit House(const json& h, int copies = 1) {
    auto* env = world.createObject("Environment")->addComponent<eng::gfx::RenderEnvironment>();
    env->ambientColor = {0.3f, 0.32f, 0.36f, 1};
    std::vector<Vector3> offsets;
    for (int c = 0; c < copies; ++c)
      offsets.push_back(copies == 1 ? Vector3{} : Vector3{40.0f * static_cast<float>(c % 4 - 1), 0, 40.0f * static_cast<float>(c / 4)});
    int i = 0;
    for (const Vector3& offset : offsets) {
      for (const auto& b : h["boxes"]) {
        auto* o = world.createObject("Box" + std::to_string(i++));
        o->transform().setLocalPosition(vec(b["center"]) + offset);
        o->transform().setLocalScale(vec(b["size"]));
        auto* mr = o->addComponent<eng::MeshRenderer>();
        mr->mesh = "cube";
        const Vector3 c = vec(b["color"]);
        mr->material.color = {c.x, c.y, c.z, 1};
      }
      for (const auto& l : h["lights"]) {
        const bool sun = l["type"] == "directional";
        if (sun && offset != offsets.front()) continue;  // one sun for all
        auto* o = world.createObject("Light");
        auto* light = o->addComponent<eng::Light>();
        const Vector3 c = vec(l["color"]);
        light->color = {c.x, c.y, c.z, 1};
        light->intensity = l["energy"].get<float>();
        if (sun) {
          light->lightType = eng::LightType::Directional;
          o->transform().setRotation(eng::Quaternion::lookRotation(vec(l["direction"]).normalized()));
        } else {
          light->lightType = eng::LightType::Point;
          light->range = l["range"].get<float>();
          o->transform().setPosition(vec(l["position"]) + offset);
        }
      }
    }
    camera = world.createObject("Camera");
    auto* cam = camera->addComponent<eng::Camera>();
    cam->fieldOfView = 70;
    cam->nearClip = 0.1f;
    cam->farClip = 100;
    const json& p = h["camera_path"];
    frames = p["frames"].get<int>();
    warmup = p["warmup_frames"].get<int>();
    for (const auto& w : p["waypoints"]) path.push_back({vec(w["position"]), vec(w["target"])});
  }

  // Frame f of the flight: t = f / (frames - 1) along the waypoints, linear per segment.
  void placeCamera(int f) {
    // With 101 frames and 5 waypoints, frame 30 gives t = 0.3 and s = 1.2: segment 1, a fifth of
    // the way along. A single-frame flight stays at the start rather than dividing by zero.
    const float t = frames > 1 ? static_cast<float>(f) / static_cast<float>(frames - 1) : 0;
    const float s = t * static_cast<float>(path.size() - 1);
    // The last frame has s equal to the last waypoint's index, where no segment begins. The clamp
    // keeps it in the final segment with u = 1, so the flight ends exactly on the last waypoint.
    // The path needs at least two waypoints.
    const auto k = std::min(static_cast<std::size_t>(s), path.size() - 2);
    const float u = s - static_cast<float>(k);
    const Vector3 pos = eng::lerp(path[k].position, path[k + 1].position, u);
    const Vector3 target = eng::lerp(path[k].target, path[k + 1].target, u);
    camera->transform().setPosition(pos);
    camera->transform().setRotation(eng::Quaternion::lookRotation(target - pos));
  }
};

// Members are destroyed in reverse order: the renderer first, then the window, then the platform
// that created it.
struct Context {
  std::unique_ptr<eng::Platform> platform;
  std::unique_ptr<eng::Window> window;
  std::unique_ptr<eng::gfx::Renderer> renderer;
  std::string error;
};

// On failure the renderer stays null and error holds the reason, so callers need to test only the
// renderer.
Context openContext(const eng::gfx::RenderSettings& settings = {}) {
  Context c;
  // Has to be set before SDL starts. The final 0 keeps a value already in the environment, so
  // another video driver can be chosen from outside.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto p = eng::createSdlPlatform({false});
  if (!p) return {nullptr, nullptr, nullptr, p.error()};
  c.platform = std::move(p.value());
  eng::WindowSettings ws;
  ws.width = kWidth;
  ws.height = kHeight;
  ws.hidden = true;
  // With vsync on, present could wait for the display and the frame times would show its refresh
  // rate.
  ws.vsync = false;
  auto w = c.platform->createWindow(ws);
  if (!w) {
    c.error = w.error();
    return c;
  }
  c.window = std::move(w.value());
  auto r = eng::gfx::createGlRenderer(settings);
  if (!r) {
    c.error = r.error();
    return c;
  }
  c.renderer = std::move(r.value());
  return c;
}



void flyHouse(benchmark::State& state, int copies) {
  const json h = loadHouse();
  if (h.is_null()) return state.SkipWithError("house500.json not found");
  eng::gfx::RenderSettings settings;
  if (const char* v = std::getenv("TIPTOE_BENCH_PREPASS")) settings.depthPrepass = *v == '1';
  if (const char* v = std::getenv("TIPTOE_BENCH_LIGHT_CELL")) settings.lightCellMetres = std::strtof(v, nullptr);
  if (const char* v = std::getenv("TIPTOE_BENCH_OCCLUSION")) settings.occlusionCulling = *v == '1';
  Context ctx = openContext(settings);
  if (!ctx.renderer) return state.SkipWithError(("no GLES 3 context: " + ctx.error).c_str());
  House house(h, copies);
  auto& r = *ctx.renderer;
  auto drawFrame = [&] {
    house.world.runFrames(1, 1.0 / 60);
    r.render(house.world, kWidth, kHeight);
    ctx.window->present();
    r.finish();
  };
  house.placeCamera(0);
  for (int i = 0; i < house.warmup; ++i) drawFrame();

  std::vector<double> all, drawn;
  const double cpuStart = bench::processCpuSeconds();
  for (auto _ : state) {
    std::vector<double> ms;
    for (int f = 0; f < house.frames; ++f) {
      house.placeCamera(f);
      const auto t0 = std::chrono::steady_clock::now();
      drawFrame();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      drawn.push_back(r.stats().meshesDrawn);
    }
    double total = 0;
    for (double m : ms) total += m;
    state.SetIterationTime(total / 1000.0);
    all.insert(all.end(), ms.begin(), ms.end());
  }
  if (const char* dir = std::getenv("TIPTOE_BENCH_PICTURES")) {
    for (int f = 0; f < house.frames; f += 30) {
      house.placeCamera(f);
      drawFrame();
      auto img = r.capture();
      if (img) (void)img.value().writePng(std::string(dir) + "/" + std::to_string(copies) + "_" + std::to_string(f) + ".png");
    }
  }
  const double median = bench::percentile(all, 0.5);
  // All threads' CPU per frame: steadier than wall time on a shared machine.
  state.counters["cpu_ms"] = (bench::processCpuSeconds() - cpuStart) * 1000.0 / static_cast<double>(all.size());
  state.counters["median_ms"] = median;
  state.counters["p95_ms"] = bench::percentile(all, 0.95);
  state.counters["fps"] = 1000.0 / median;
  state.counters["draw_calls"] = r.stats().drawCalls;
  state.counters["triangles"] = r.stats().triangles;
  state.counters["meshes_drawn"] = bench::percentile(drawn, 0.5);
  state.counters["peak_rss_mb"] = peakResidentMB();
}

void BM_House500Flight(benchmark::State& state) { flyHouse(state, 1); }
BENCHMARK(BM_House500Flight)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_House500x8Flight(benchmark::State& state) { flyHouse(state, 8); }
BENCHMARK(BM_House500x8Flight)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The house as a scene file for the executable.
std::string writeSceneFile(const json& h) {
  json objects = json::array();
  objects.push_back({{"name", "Environment"},
                     {"components", {{{"type", "RenderEnvironment"}, {"fields", {{"ambientColor", {0.3, 0.32, 0.36, 1}}}}}}}});
  int i = 0;
  for (const auto& b : h["boxes"]) {
    const json color = {b["color"][0], b["color"][1], b["color"][2], 1};
    objects.push_back({{"name", "Box" + std::to_string(i++)},
                       {"position", b["center"]},
                       {"scale", b["size"]},
                       {"components", {{{"type", "MeshRenderer"}, {"fields", {{"mesh", "cube"}, {"material", {{"color", color}}}}}}}}});
  }
  for (const auto& l : h["lights"]) {
    json o = {{"name", "Light"}};
    json fields = {{"color", {l["color"][0], l["color"][1], l["color"][2], 1}}, {"intensity", l["energy"]}};
    if (l["type"] == "directional") {
      // The scene file takes rotations as Euler angles, so the quaternion House would set directly
      // is converted here.
      const Vector3 e = eng::Quaternion::lookRotation(vec(l["direction"]).normalized()).eulerAngles();
      o["rotation"] = {e.x, e.y, e.z};
      // The light type is written as a number: 0 in the branch where House uses Directional, 1
      // where it uses Point.
      fields["lightType"] = 0;
    } else {
      o["position"] = l["position"];
      fields["lightType"] = 1;
      fields["range"] = l["range"];
    }
    o["components"] = {{{"type", "Light"}, {"fields", fields}}};
    objects.push_back(o);
  }
  // The camera stands still at the first waypoint, the same view as placeCamera(0).
  const auto& w0 = h["camera_path"]["waypoints"][0];
  const Vector3 e = eng::Quaternion::lookRotation(vec(w0["target"]) - vec(w0["position"])).eulerAngles();
  objects.push_back({{"name", "Camera"},
                     {"position", w0["position"]},
                     {"rotation", {e.x, e.y, e.z}},
                     {"components", {{{"type", "Camera"}, {"fields", {{"fieldOfView", 70}, {"nearClip", 0.1}, {"farClip", 100}}}}}}});
  const std::string path = "/tmp/tiptoe-bench-house500.json";
  // The stream is flushed and closed when the function returns, before the executable is started
  // on the file.
  std::ofstream out(path);
  out << json{{"objects", objects}}.dump();
  return path;
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
  const json h = loadHouse();
  if (h.is_null()) return state.SkipWithError("house500.json not found");
  const std::string scene = writeSceneFile(h);
  // The size is spelled out in the command and has to be kept equal to kWidth and kHeight.
  const std::string cmd = std::string(TIPTOE_TIPTOE_EXE) + " --screenshot /tmp/tiptoe-bench-house500.png --scene " + scene +
                          " --size 1280x720 --data-dir /tmp/tiptoe-bench-data";
  bench::coldStart(state, cmd);
}
BENCHMARK(BM_ColdStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
