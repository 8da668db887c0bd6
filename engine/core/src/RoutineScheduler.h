// RoutineScheduler: keeps the started routines and resumes each when its wait is over.
// Owned by the World; gameplay reaches it through Component::startRoutine.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace eng {

class RoutineScheduler {
 public:
  ~RoutineScheduler();
  // Runs the routine until its first wait and keeps it if it is not finished.
  RoutineHandle start(Routine routine, const void* owner);
  void stop(RoutineHandle handle);
  void stopOwnedBy(const void* owner);
  bool isRunning(RoutineHandle handle) const;
  // Resumes every routine whose wait is over, once. Routines started meanwhile wait for
  // the next call.
  void tick();
  std::size_t count() const { return live_; }

 private:
  void resume(detail::RoutineState& s);
  void release(detail::RoutineState& s);
  detail::RoutineState* lookup(RoutineHandle handle) const;

  std::vector<std::unique_ptr<detail::RoutineState>> states_;
  std::uint64_t nextId_ = 1;
  std::size_t live_ = 0;
  bool ticking_ = false;
};

}  // namespace eng
