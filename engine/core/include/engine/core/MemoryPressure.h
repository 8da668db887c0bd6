// MemoryPressure: the world's caches that can give back what nothing uses now, and the
// platform's low-memory signal. A cache (the renderer's uploads, the rendered sound samples)
// registers a release function; the memory collector calls releaseUnused() when the process
// has grown past its high-water mark. "Unused" is counted in scene loads: what a cache has not
// used since the latest scene load belongs to scenes that are gone, and a cache that is asked
// again for it later makes it again. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/World.h"

namespace eng {

class MemoryPressure final : public WorldService {
 public:
  // Drops what the cache has not used since the latest scene load; returns the bytes freed
  // (the cache's own estimate).
  using Release = std::function<std::size_t()>;
  // The registration: the cache keeps it, and its release runs for as long as it is held, so
  // either side may go first.
  using Handle = std::shared_ptr<Release>;

  explicit MemoryPressure(World& world);
  // The world's, added on first use.
  static MemoryPressure& of(World& world);

  Handle addCache(Release release);
  // Runs every registered cache's release; the bytes they report freed, summed.
  std::size_t releaseUnused();

  // Scene loads (single or additive) since this world began: the age a cache stamps on what
  // it uses.
  std::uint64_t sceneLoads() const { return *sceneLoads_; }
  // Tells apart two worlds' services (a renderer draws one world, then maybe another).
  std::uint64_t serial() const { return serial_; }

  // The platform's low-memory signal (the system is short of memory); the collector takes it
  // as a reason to look at once.
  void signalLowMemory() { ++lowMemorySignals_; }
  std::uint64_t lowMemorySignals() const { return lowMemorySignals_; }

 private:
  std::vector<std::weak_ptr<Release>> caches_;
  // Shared with the scene manager's load hook, which may outlive this service.
  std::shared_ptr<std::uint64_t> sceneLoads_ = std::make_shared<std::uint64_t>(0);
  std::uint64_t lowMemorySignals_ = 0;
  std::uint64_t serial_;
};

}  // namespace eng
