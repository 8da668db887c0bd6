// GarbageMemoryManager: the memory-pressure collector, for native memory. Every frame it reads
// the process's resident size (about a microsecond). Once that has grown by
// kCollectAfterAllocating since its collection point, or when the platform signals low memory,
// it looks closer: past kHighWater it drops the caches that nothing uses now (the renderer's
// uploads and the sound samples of scenes that are gone; eng::MemoryPressure) and hands the
// freed heap back to the system, then sets its next collection point from what is left.
// When the size falls, the collection point follows it down. It logs nothing.
//
// It acts only where a scene places it: the start-up scene's ad object, which is kept across
// scene loads, so it watches the whole run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/ProcessMemory.h"

class GarbageMemoryManager : public eng::Component {
 public:
  static constexpr std::uint64_t kCollectAfterAllocating = 8388608;  // bytes (8 MB) of growth
  static constexpr std::uint64_t kHighWater = 134217728;             // bytes (128 MB) resident

  // Where the resident size comes from and how freed heap goes back: the process's own,
  // unless a test poses them.
  std::function<std::uint64_t()> residentBytes = eng::residentMemoryBytes;
  std::function<void()> releaseFreeHeap = eng::releaseFreeHeap;

  // Read-only, for the dump.
  int collections = 0;     // times it dropped the caches
  float residentMB = 0;    // the size it read last, MB
  float collectAtMB = 0;   // the next collection point, MB
  float lastFreedMB = 0;   // what the caches reported freed at the last collection, MB

  void Start() override;
  void Update() override;

  // Drops the caches of `world` that nothing uses and then hands freed heap back
  // (`releaseHeap`); the bytes the caches reported. AdConstants::EnableGC runs it too.
  static std::size_t collect(eng::World& world, const std::function<void()>& releaseHeap);

  static void Bind(eng::TypeBuilder<GarbageMemoryManager>& t);

 private:
  void setCollectAt(std::uint64_t bytes);

  std::uint64_t last_ = 0;       // resident bytes at the last frame
  std::uint64_t collectAt_ = 0;  // resident bytes at which it looks closer
  std::uint64_t lowMemorySeen_ = 0;
};
