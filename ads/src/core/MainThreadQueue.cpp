/*
 * Carries work posted through a Poster to the main thread, where drain runs it in posting order.
 * Posters and the queue share one mutex-guarded state, so a Poster that outlives the queue finds
 * it closed and drops its work.
 */
#include "ads/core/MainThreadQueue.h"

#include <cassert>

namespace ads {

void MainThreadQueue::Poster::post(std::function<void()> work) const {
  if (!shared_) return;
  std::lock_guard lock(shared_->mutex);
  if (!shared_->closed) shared_->work.push_back(std::move(work));
}

MainThreadQueue::MainThreadQueue() : shared_(std::make_shared<Shared>()), mainThread_(std::this_thread::get_id()) {}

MainThreadQueue::~MainThreadQueue() {
  std::lock_guard lock(shared_->mutex);
  shared_->closed = true;
  shared_->work.clear();
}

MainThreadQueue& MainThreadQueue::of(eng::World& world) {
  if (auto* q = world.service<MainThreadQueue>()) return *q;
  return world.addService(std::make_unique<MainThreadQueue>());
}

void MainThreadQueue::drain() {
  assert(std::this_thread::get_id() == mainThread_ && "the main-thread queue is drained on the main thread");
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(shared_->mutex);
    // Swapped out so the work runs unlocked: work that posts more does not deadlock, and what it
    // adds waits for the next drain.
    work.swap(shared_->work);
  }
  for (auto& w : work) w();
}

std::size_t MainThreadQueue::pending() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->work.size();
}

}  // namespace ads
