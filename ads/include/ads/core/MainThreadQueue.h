// MainThreadQueue: hands work from any thread to the main thread. SDK callbacks post into it
// from whatever thread the SDK uses; the world drains it once a frame (afterUpdate), in the
// order posted. A world service; Poster is the thread-safe handle the callbacks keep, which
// stays valid (and posts into nothing) after the world is gone.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/World.h"

namespace ads {

class MainThreadQueue final : public eng::WorldService {
  struct Shared {
    std::mutex mutex;
    std::vector<std::function<void()>> work;
    bool closed = false;
  };

 public:
  class Poster {
   public:
    // Thread-safe. Work posted after the queue is gone is dropped.
    void post(std::function<void()> work) const;

   private:
    friend class MainThreadQueue;
    explicit Poster(std::shared_ptr<Shared> s) : shared_(std::move(s)) {}
    std::shared_ptr<Shared> shared_;
  };

  MainThreadQueue();
  ~MainThreadQueue() override;
  static MainThreadQueue& of(eng::World& world);

  Poster poster() const { return Poster(shared_); }
  void post(std::function<void()> work) const { poster().post(std::move(work)); }
  // Runs everything posted so far (work posted while draining waits for the next drain).
  void drain();
  std::size_t pending() const;
  void afterUpdate(eng::World&) override { drain(); }

 private:
  std::shared_ptr<Shared> shared_;
  std::thread::id mainThread_;
};

}  // namespace ads
