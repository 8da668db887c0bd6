// Pieces shared by the AdController source files: the hand-over of SDK callbacks to the
// main thread, and short names.
#pragma once
#include <string>
#include <utility>

#include "ads/controller/AdController.h"
#include "ads/controller/AdsIds.h"
#include "ads/core/AdRecorder.h"
#include "ads/core/MainThreadQueue.h"
#include "controller/SdkCalls.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace ads::detail {

inline std::string describe(const sdk::mediation::ErrorInfo& e) { return std::string(" ") + toString(e.code); }
template <class T>
std::string describe(const T&) {
  return {};
}

// The world's reward restorer (AdController::setRewardRestorer).
class RewardRestorerService final : public eng::WorldService {
 public:
  AdController::RewardRestorer restorer;
};

}  // namespace ads::detail

// Returns a callback for the SDK that posts the call to the main thread; there it is recorded
// as `what` (plus the error code, for failures) and `fn(controller, args...)` runs, unless the
// controller has been destroyed meanwhile. Safe to call from any thread.
template <class Fn>
auto AdController::onMain(std::string what, Fn fn) {
  auto poster = ads::MainThreadQueue::of(world()).poster();
  eng::Ref<AdController> self(this);
  return [poster, self, what = std::move(what), fn = std::move(fn)](const auto&... args) {
    poster.post([self, what, fn, args...] {
      AdController* c = self.get();
      if (!c) return;
      c->recorder().add(ads::RecordKind::Callback, what + (std::string() + ... + ads::detail::describe(args)));
      fn(*c, args...);
    });
  };
}

namespace ads::detail {
using sdk::mediation::AdFormat;
inline void info(const char* line) { eng::Log::info(line); }
}  // namespace ads::detail
