// The memory-pressure collector on a posed resident size: it looks again after every 8 MB of
// growth and drops the unused caches only past 128 MB; a fall brings its collection point
// down; the platform's low-memory signal makes it look at once.
#include <gtest/gtest.h>

#include <cstdint>

#include "ads/AdsTypes.h"
#include "ads/device/GarbageMemoryManager.h"
#include "engine/core/MemoryPressure.h"
#include "engine/core/World.h"

namespace {

constexpr std::uint64_t MB = 1048576;

class Collector : public testing::Test {
 protected:
  Collector() {
    ads::registerAdsTypes(eng::TypeRegistry::instance());
    cache = eng::MemoryPressure::of(world).addCache([this] {
      ++releases;
      resident -= 6 * MB;  // what the dropped caches and the trimmed heap give back
      return 6 * MB;
    });
    collector = world.createObject("Ads")->addComponent<GarbageMemoryManager>();
    collector->residentBytes = [this] { return resident; };
    collector->releaseFreeHeap = [this] { ++trims; };
  }
  // One frame at a resident size of `mb`.
  void at(std::uint64_t mb) {
    resident = mb * MB;
    world.runFrames(1, 0.02);
  }

  eng::World world;
  std::uint64_t resident = 100 * MB;
  int releases = 0, trims = 0;
  eng::MemoryPressure::Handle cache;
  GarbageMemoryManager* collector = nullptr;
};

TEST_F(Collector, DropsTheCachesOnlyPastTheHighWaterAfterEightMegabytesOfGrowth) {
  at(100);  // starts here: looks again at 108
  at(107);
  at(112);  // grown 8 MB, below the high water: nothing dropped
  EXPECT_EQ(releases, 0);
  EXPECT_FLOAT_EQ(collector->collectAtMB, 120);
  at(119);
  at(127);  // looks again: still below the 128 MB mark, so next at 135
  at(134);
  EXPECT_EQ(releases, 0);
  at(136);
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(trims, 1) << "the freed heap goes back after the caches";
  EXPECT_EQ(collector->collections, 1);
  EXPECT_FLOAT_EQ(collector->lastFreedMB, 6);
  EXPECT_FLOAT_EQ(collector->collectAtMB, 138) << "from what is left: 130 MB";
  at(137);
  EXPECT_EQ(releases, 1) << "not every frame above the mark";
  at(139);
  EXPECT_EQ(releases, 2) << "8 MB more";
}

TEST_F(Collector, AFallBringsTheCollectionPointDown) {
  at(140);  // the start: looks again at 148
  at(125);
  EXPECT_FLOAT_EQ(collector->collectAtMB, 133);
  at(132);
  EXPECT_EQ(releases, 0);
  at(134);
  EXPECT_EQ(releases, 1);
}

TEST_F(Collector, TheLowMemorySignalMakesItLookAtOnce) {
  at(120);
  eng::MemoryPressure::of(world).signalLowMemory();
  at(121);
  EXPECT_EQ(releases, 0) << "below the high water";
  at(130);  // above the mark, short of the collection point (129 after the look at 121)
  EXPECT_EQ(releases, 1);
  at(126);
  eng::MemoryPressure::of(world).signalLowMemory();
  at(127);
  EXPECT_EQ(releases, 1);
  resident = 129 * MB;
  eng::MemoryPressure::of(world).signalLowMemory();
  world.runFrames(1, 0.02);
  EXPECT_EQ(releases, 2) << "signalled above the mark";
}

}  // namespace
