/*
 * Stands in for a store review dialog inside a world. A request hands out a ticket and a launch
 * spends it; both queue their answer in pending_, and afterUpdate counts the frames down and calls
 * it. The outcome is fixed when the call is made, so settings changed later do not alter answers
 * already queued.
 */
#include <algorithm>
#include <cassert>
#include <memory>
#include <string>
#include <utility>

#include "sdk/review/ReviewService.h"

namespace sdk::review {

const char* toString(ReviewError error) {
  switch (error) {
    case ReviewError::None: return "none";
    case ReviewError::NotAvailable: return "not available";
    case ReviewError::NetworkError: return "network error";
    case ReviewError::InvalidRequest: return "invalid request";
    case ReviewError::Internal: return "internal error";
  }
  return "?";
}

ReviewService& ReviewService::of(eng::World& world) {
  if (auto* s = world.service<ReviewService>()) return *s;
  return world.addService<ReviewService>(std::make_unique<SimulatedReviewService>());
}

// On a second call only the settings are replaced; queued answers, issued tickets and counters
// carry on.
SimulatedReviewService& SimulatedReviewService::install(eng::World& world, SimulatedReviewSettings settings) {
  if (auto* existing = world.service<ReviewService>()) {
    auto* simulated = dynamic_cast<SimulatedReviewService*>(existing);
    assert(simulated && "the world already has a review service that is not the simulated one");
    simulated->settings_ = settings;
    return *simulated;
  }
  auto service = std::make_unique<SimulatedReviewService>(settings);
  auto& ref = *service;
  world.addService<ReviewService>(std::move(service));
  return ref;
}

SimulatedReviewService* SimulatedReviewService::find(eng::World& world) {
  return dynamic_cast<SimulatedReviewService*>(world.service<ReviewService>());
}

// With answerFrames 3 the answer comes in the third afterUpdate from now; 0 or less is treated as
// 1.
void SimulatedReviewService::later(std::function<void()> answer, bool sheet) {
  pending_.push_back({std::max(1, settings_.answerFrames), std::move(answer), sheet});
}

bool SimulatedReviewService::sheetOnScreen() const {
  return std::any_of(pending_.begin(), pending_.end(), [](const Pending& p) { return p.sheet; });
}

// The answer is not called here but in the next afterUpdate, so callers still get it from the
// usual place.
void SimulatedReviewService::closeSheet() {
  for (auto& p : pending_)
    if (p.sheet) p.framesLeft = 1;
}

void SimulatedReviewService::requestReviewFlow(std::function<void(ReviewError, ReviewTicket)> done) {
  ++requests_;
  calls_.emplace_back("request");
  ReviewError error = settings_.requestError;
  ReviewTicket ticket;
  if (error == ReviewError::None) {
    ticket.id = nextTicket_++;
    // Only tickets listed here can be launched; a failed request adds none.
    issued_.push_back(ticket.id);
  }
  later([done = std::move(done), error, ticket] {
    if (done) done(error, ticket);
  });
}

void SimulatedReviewService::launchReviewFlow(ReviewTicket ticket, std::function<void(ReviewError)> done) {
  calls_.push_back("launch " + std::to_string(ticket.id));
  // A ticket is good for one launch.
  auto it = std::find(issued_.begin(), issued_.end(), ticket.id);
  ReviewError error = ReviewError::InvalidRequest;
  if (it != issued_.end()) {
    // Spent before the outcome is known, so a launch that fails with launchError uses up the
    // ticket too.
    issued_.erase(it);
    error = settings_.launchError;
  }
  // Only a launch that will succeed counts as a sheet on screen. Capturing `this` is sound because
  // the service itself owns the queue.
  later(
      [this, done = std::move(done), error] {
        if (error == ReviewError::None) ++flowsShown_;
        if (done) done(error);
      },
      error == ReviewError::None);
}

void SimulatedReviewService::afterUpdate(eng::World&) {
  // Due answers are moved out before any is called, because an answer may launch or request again
  // and push into pending_, which would invalidate the iterator. Such a new entry waits for a
  // later update.
  std::vector<std::function<void()>> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (--it->framesLeft <= 0) {
      due.push_back(std::move(it->answer));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& answer : due) answer();
}

}  // namespace sdk::review
