// Collision queries on the shared house500 scene: one raycast, one sphere overlap, and one
// step() with the player's capsule tracking ~20 trigger boxes along the camera path.
// allocs_per_op counts heap allocations inside the timed loop (should be 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace {

// Counts each call that reaches the replaced operator new, anywhere in the process. It is never
// reset, so a benchmark reads it before its loop and reports the difference.
std::atomic<long> gAllocations{0};

}  // namespace

// Counting replacements of the global allocation functions. GCC pairs the inlined
// allocator calls with these and misreads malloc/free as mismatched, hence the pragma.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  // Relaxed order is enough: the count must not lose increments, but it orders no other memory.
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like running out of memory, so a request for zero
  // bytes takes one.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the replaced operator new comes from malloc, so both the plain and the sized delete
// must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using eng::Vector3;

Vector3 vec(const nlohmann::json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

struct Ray {
  Vector3 origin, direction;
  float length;
};
struct Sphere {
  Vector3 center;
  float radius;
};

// The scene all three benchmarks share. loaded turns true only at the constructor's end, so when
// the file cannot be opened each benchmark skips instead of indexing empty lists.
struct House {
  eng::PhysicsWorld world;
  std::vector<Ray> rays;
  std::vector<Sphere> spheres;
  std::vector<Vector3> path;  // the tracker's centre, one per frame
  eng::ColliderId tracker;
  bool loaded = false;

  House() {
    std::ifstream in(TIPTOE_SHARED_DIR "/bench/house500.json");
    if (!in) return;
    nlohmann::json scene = nlohmann::json::parse(in);
    for (const auto& b : scene["boxes"]) {
      eng::ColliderSettings s;
      // The scene gives full edge lengths and the collider takes half of each: a 4 m side becomes
      // 2.
      s.halfExtents = vec(b["size"]) * 0.5f;
      s.pose.position = vec(b["center"]);
      world.createCollider(s).value();
    }
    for (const auto& r : scene["rays"]) rays.push_back({vec(r["origin"]), vec(r["direction"]), r["max_length"].get<float>()});
    for (const auto& s : scene["spheres"]) spheres.push_back({vec(s["center"]), s["radius"].get<float>()});

    // Camera path: at frame f, t = f / (frames - 1), t * (waypoints - 1) along the list.
    std::vector<Vector3> waypoints;
    for (const auto& w : scene["camera_path"]["waypoints"]) waypoints.push_back(vec(w["position"]));
    int frames = scene["camera_path"]["frames"].get<int>();
    for (int f = 0; f < frames; ++f) {
      // With 7 frames and 4 waypoints, frame 3 gives 3 / 6 * 3 = 1.5, halfway between waypoints 1
      // and 2. This needs at least two frames.
      float u = static_cast<float>(f) / static_cast<float>(frames - 1) * static_cast<float>(waypoints.size() - 1);
      // On the last frame u equals the last waypoint's index, and i + 1 would run past the end.
      // Held at size - 2, the fraction becomes 1 and the path ends exactly on the last waypoint.
      std::size_t i = std::min(static_cast<std::size_t>(u), waypoints.size() - 2);
      Vector3 eye = eng::lerp(waypoints[i], waypoints[i + 1], u - static_cast<float>(i));
      path.push_back({eye.x, eye.y - 0.7f, eye.z});  // 1.8 m capsule, eyes 0.7 m above its centre
    }
    // Twenty 1.2 m trigger cubes spread along the path, every 15th frame.
    for (int k = 0; k < 20; ++k) {
      eng::ColliderSettings s;
      s.halfExtents = {0.6f, 0.6f, 0.6f};
      // Multiplying before dividing spreads the cubes evenly: with 300 frames, k = 19 gives frame
      // 285. The offset is smaller than the half extent of 0.6, so the path point still lies
      // inside its cube.
      s.pose.position = path[static_cast<std::size_t>(k * frames / 20)] + Vector3{0.3f, 0, 0.2f};
      s.isTrigger = true;
      s.layer = 2;
      world.createCollider(s).value();
    }
    eng::ColliderSettings player;
    player.shape = eng::ColliderShape::Capsule;
    player.radius = 0.35f;
    player.height = 1.8f;
    player.pose.position = path.front();
    player.tracksTriggers = true;
    player.layer = 1;
    tracker = world.createCollider(player).value();
    loaded = true;
  }
};

// Built on the first call, which each benchmark makes before its timed loop, so loading is never
// timed. Changes to the world carry over to later runs.
House& house() {
  static House h;
  return h;
}

struct CountingListener : eng::TriggerListener {
  void onTriggerEnter(const eng::TriggerContact&) override { ++enters; }
  void onTriggerStay(const eng::TriggerContact&) override { ++stays; }
  void onTriggerExit(const eng::TriggerContact&) override { ++exits; }
  long enters = 0, stays = 0, exits = 0;
};

// Call it straight after the loop: adding other counters first would allocate and be counted too.
void reportAllocations(benchmark::State& state, long before) {
  state.counters["allocs_per_op"] = benchmark::Counter(
      static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations()));
}

void BM_Raycast(benchmark::State& state) {
  House& h = house();
  if (!h.loaded) return state.SkipWithError("house500.json not found");
  std::size_t i = 0, hits = 0;
  long before = gAllocations.load();
  for (auto _ : state) {
    const Ray& r = h.rays[i];
    auto hit = h.world.raycast(r.origin, r.direction, r.length);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
    if (++i == h.rays.size()) i = 0;
  }
  reportAllocations(state, before);
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast);

void BM_OverlapSphere(benchmark::State& state) {
  House& h = house();
  if (!h.loaded) return state.SkipWithError("house500.json not found");
  std::vector<eng::ColliderId> out;
  // Reserved before the count is read, so growing to 256 results costs no counted allocation.
  out.reserve(256);
  std::size_t i = 0, total = 0;
  long before = gAllocations.load();
  for (auto _ : state) {
    const Sphere& s = h.spheres[i];
    total += h.world.overlapSphere(s.center, s.radius, out);
    benchmark::DoNotOptimize(out.data());
    if (++i == h.spheres.size()) i = 0;
  }
  reportAllocations(state, before);
  state.counters["colliders_per_query"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphere);

void BM_StepWithTracker(benchmark::State& state) {
  House& h = house();
  if (!h.loaded) return state.SkipWithError("house500.json not found");
  CountingListener listener;
  // The world outlives this local listener, so it must be detached before the function returns.
  h.world.setTriggerListener(&listener);
  std::size_t f = 0;
  // One lap first so every buffer has grown to its working size.
  for (const Vector3& p : h.path) {
    h.world.setPosition(h.tracker, p);
    h.world.step();
  }
  long before = gAllocations.load();
  for (auto _ : state) {
    h.world.setPosition(h.tracker, h.path[f]);
    h.world.step();
    // Wrapping moves the tracker from the path's end back to its start in a single step.
    if (++f == h.path.size()) f = 0;
  }
  reportAllocations(state, before);
  // The listener also heard the warm-up lap, so its steps join the divisor: 500 stays over 700
  // timed and 300 warm-up steps give 0.5.
  state.counters["stays_per_step"] = static_cast<double>(listener.stays) / static_cast<double>(state.iterations() + h.path.size());
  state.counters["enters"] = static_cast<double>(listener.enters);
  h.world.setTriggerListener(nullptr);
}
BENCHMARK(BM_StepWithTracker);

}  // namespace
