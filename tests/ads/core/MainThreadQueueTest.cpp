// Work posted from other threads runs on the main thread, in order, at the next drain.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ads/core/MainThreadQueue.h"

namespace {

TEST(MainThreadQueue, WorkFromOtherThreadsRunsAtTheDrainOnTheMainThreadInOrder) {
  eng::World world;
  // Asking for the world's queue also ties it to the world's frames, which is why running one
  // frame below drains it without a direct call.
  auto& q = ads::MainThreadQueue::of(world);
  std::vector<int> ran;
  std::vector<std::thread::id> threads;
  auto poster = q.poster();
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i)
      poster.post([&, i] {
        ran.push_back(i);
        threads.push_back(std::this_thread::get_id());
      });
  });
  // Joining first means the worker has finished posting before the vectors are read, so they need
  // no lock; they are then filled on this thread alone.
  worker.join();
  EXPECT_TRUE(ran.empty()) << "nothing runs on the posting thread";
  EXPECT_EQ(q.pending(), 100u);
  world.runFrames(1, 0.02);
  ASSERT_EQ(ran.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

// A drain runs only the work that was waiting when it began. Work that keeps posting itself
// therefore runs once per drain and cannot hold up a frame forever.
TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextDrain) {
  ads::MainThreadQueue q;
  int second = 0;
  q.post([&] { q.post([&] { ++second; }); });
  q.drain();
  EXPECT_EQ(second, 0);
  q.drain();
  EXPECT_EQ(second, 1);
}

// The queue is destroyed when the lambda returns, before the first post. A poster must detect this
// and drop the work, since other threads can finish after the world is gone.
TEST(MainThreadQueue, APosterOutlivingItsQueuePostsIntoNothing) {
  ads::MainThreadQueue::Poster poster = [] {
    ads::MainThreadQueue q;
    return q.poster();
  }();
  int ran = 0;
  poster.post([&] { ++ran; });
  EXPECT_EQ(ran, 0);
}

}  // namespace
