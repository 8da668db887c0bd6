/*
 * Runs the in-app review as one routine with two steps: it requests a ticket from ReviewService,
 * then launches the flow with that ticket. After each request it checks a shared Answer once a
 * frame until the callback sets done. An error in the first step is logged and ends the routine,
 * so the launch never sees a ticket from a failed request.
 */
#include "ads/rateus/InappReviewManager.h"

#include <memory>

#include "ads/constants/AdConstants.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/review/ReviewService.h"

namespace {

// The flow's answers arrive in later frames; the routine polls for them.
struct Answer {
  bool done = false;
  sdk::review::ReviewError error = sdk::review::ReviewError::None;
  sdk::review::ReviewTicket ticket;
};

}  // namespace

void InappReviewManager::showRateMenu() { startRoutine(requireRate()); }

eng::Routine InappReviewManager::requireRate() {
  using sdk::review::ReviewError;
  // Measured in real time, so the wait ends even while a dialog holds the time scale at 0.
  co_await eng::WaitForSecondsRealtime{0.1f};
  auto& service = sdk::review::ReviewService::of(world());
  // Shared with the service's callbacks, which may outlive this routine.
  auto request = std::make_shared<Answer>();
  service.requestReviewFlow([request](ReviewError e, sdk::review::ReviewTicket t) {
    request->done = true;
    request->error = e;
    request->ticket = t;
  });
  while (!request->done) co_await eng::NextFrame{};
  if (request->error != ReviewError::None) {
    eng::Log::info(AdConstants::Colorize(sdk::review::toString(request->error), "orange", false));
    co_return;
  }
  auto launch = std::make_shared<Answer>();
  service.launchReviewFlow(request->ticket, [launch](ReviewError e) {
    launch->done = true;
    launch->error = e;
  });
  while (!launch->done) co_await eng::NextFrame{};
  if (launch->error == ReviewError::None) {
    // Counts only flows that ended without an error.
    ++flowsShown_;
    eng::Log::info(AdConstants::Colorize("Rate Us operation successfull", "green", false));
  } else {
    eng::Log::info(AdConstants::Colorize(sdk::review::toString(launch->error), "orange", false));
  }
}
