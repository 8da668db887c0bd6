/*
 * Lets caches register release callbacks and runs them on request, adding up what they report as
 * freed; of() creates the World's instance on first use, and it also counts scene loads. The list
 * holds callbacks weakly, so a cache leaves it by dropping its handle.
 */
#include "engine/core/MemoryPressure.h"

#include <algorithm>
#include <atomic>

#include "engine/core/SceneManager.h"

namespace eng {

namespace {
std::atomic<std::uint64_t> nextSerial{1};
}  // namespace

MemoryPressure::MemoryPressure(World& world) : serial_(nextSerial++) {
  // Captured weakly, so a scene load after this object is gone finds no counter and does nothing.
  std::weak_ptr<std::uint64_t> loads = sceneLoads_;
  world.scenes().onSceneLoaded([loads](const SceneInfo&, LoadSceneMode) {
    if (auto n = loads.lock()) ++*n;
  });
}

MemoryPressure& MemoryPressure::of(World& world) {
  if (auto* m = world.service<MemoryPressure>()) return *m;
  return world.addService(std::make_unique<MemoryPressure>(world));
}

MemoryPressure::Handle MemoryPressure::addCache(Release release) {
  auto handle = std::make_shared<Release>(std::move(release));
  caches_.push_back(handle);
  return handle;
}

std::size_t MemoryPressure::releaseUnused() {
  caches_.erase(std::remove_if(caches_.begin(), caches_.end(), [](const auto& c) { return c.expired(); }), caches_.end());
  std::size_t freed = 0;
  // A copy: a release may register or drop a cache.
  const auto caches = caches_;
  for (const auto& weak : caches)
    if (auto release = weak.lock(); release && *release) freed += (*release)();
  return freed;
}

}  // namespace eng
