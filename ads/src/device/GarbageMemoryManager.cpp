/*
 * Polls the resident memory size each frame and drops unused caches when it has grown by a fixed
 * allowance or a low-memory signal has come. Start takes the baseline, and Update compares each
 * reading with collectAt_, which setCollectAt moves along with its MB copy. A reading of 0 skips
 * the frame.
 */
#include "ads/device/GarbageMemoryManager.h"

#include "engine/core/MemoryPressure.h"
#include "engine/core/World.h"

namespace {
float megabytes(std::uint64_t bytes) { return static_cast<float>(static_cast<double>(bytes) / 1048576.0); }
}  // namespace

void GarbageMemoryManager::Bind(eng::TypeBuilder<GarbageMemoryManager>& t) {
  t.readOnly("collections", &GarbageMemoryManager::collections, "times it dropped the unused caches")
      .readOnly("residentMB", &GarbageMemoryManager::residentMB, "the resident size it read last, MB")
      .readOnly("collectAtMB", &GarbageMemoryManager::collectAtMB, "the resident size at which it looks again, MB")
      .readOnly("lastFreedMB", &GarbageMemoryManager::lastFreedMB, "what the caches freed at the last collection, MB");
}

// The caches go first, so the optional heap release runs after their memory is freed. The result
// counts the caches' share alone.
std::size_t GarbageMemoryManager::collect(eng::World& world, const std::function<void()>& releaseHeap) {
  const std::size_t freed = eng::MemoryPressure::of(world).releaseUnused();
  if (releaseHeap) releaseHeap();
  return freed;
}

void GarbageMemoryManager::setCollectAt(std::uint64_t bytes) {
  collectAt_ = bytes + kCollectAfterAllocating;
  collectAtMB = megabytes(collectAt_);
}

void GarbageMemoryManager::Start() {
  last_ = residentBytes ? residentBytes() : 0;
  residentMB = megabytes(last_);
  setCollectAt(last_);
  lowMemorySeen_ = eng::MemoryPressure::of(world()).lowMemorySignals();
}

void GarbageMemoryManager::Update() {
  std::uint64_t size = residentBytes ? residentBytes() : 0;
  if (size == 0) return;  // unreadable here: nothing to go by
  eng::MemoryPressure& pressure = eng::MemoryPressure::of(world());
  const bool lowMemory = pressure.lowMemorySignals() != lowMemorySeen_;
  lowMemorySeen_ = pressure.lowMemorySignals();
  // A shrinking size pulls the mark down, so growth is measured from the lower level.
  if (size < last_) setCollectAt(size);
  if (lowMemory || size >= collectAt_) {
    // At or below kHighWater nothing is collected, yet the mark still moves up.
    if (size > kHighWater) {
      lastFreedMB = megabytes(collect(world(), releaseFreeHeap));
      ++collections;
      if (const std::uint64_t after = residentBytes(); after > 0) size = after;
    }
    setCollectAt(size);
  }
  last_ = size;
  residentMB = megabytes(size);
}
