// ReviewService: the platform's in-app review flow, as the rating prompts use it: first a
// request, which answers with a review ticket or an error, then a launch with that ticket,
// which answers when the flow has ended (the platform never says whether the user rated).
//
// A world service; ReviewService::of installs the simulated backend when a world has none.
// Answers come on the main thread in a later frame, never inside the call.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace sdk::review {

enum class ReviewError {
  None,
  NotAvailable,       // the store or its review service is missing on this device
  NetworkError,
  InvalidRequest,     // a launch with a ticket no successful request gave
  Internal,
};

const char* toString(ReviewError error);

// What a successful request hands over for the launch.
struct ReviewTicket {
  int id = 0;  // 0: none
};

class ReviewService : public eng::WorldService {
 public:
  static ReviewService& of(eng::World& world);

  virtual void requestReviewFlow(std::function<void(ReviewError, ReviewTicket)> done) = 0;
  virtual void launchReviewFlow(ReviewTicket ticket, std::function<void(ReviewError)> done) = 0;
};

struct SimulatedReviewSettings {
  ReviewError requestError = ReviewError::None;  // what every request answers
  ReviewError launchError = ReviewError::None;   // what a launch with a valid ticket answers
  int answerFrames = 1;                          // frames until an answer (at least 1)
};

class SimulatedReviewService final : public ReviewService {
 public:
  explicit SimulatedReviewService(SimulatedReviewSettings settings = {}) : settings_(settings) {}
  static SimulatedReviewService& install(eng::World& world, SimulatedReviewSettings settings = {});
  static SimulatedReviewService* find(eng::World& world);

  void requestReviewFlow(std::function<void(ReviewError, ReviewTicket)> done) override;
  void launchReviewFlow(ReviewTicket ticket, std::function<void(ReviewError)> done) override;
  void afterUpdate(eng::World& world) override;

  SimulatedReviewSettings& settings() { return settings_; }
  int requests() const { return requests_; }
  // Launches that ended without an error: the times the review sheet was shown.
  int flowsShown() const { return flowsShown_; }
  // One line per call ("request", "launch 1"), oldest first.
  const std::vector<std::string>& calls() const { return calls_; }
  // The review sheet of a launch is up until its answer (the ad overlay draws it).
  bool sheetOnScreen() const;
  // The player's tap on the sheet ("Submit" or "Not now"; the platform tells neither apart):
  // the launch answers in the next frame.
  void closeSheet();

 private:
  struct Pending {
    int framesLeft;
    std::function<void()> answer;
    bool sheet = false;  // the answer of a launch that shows the sheet
  };
  void later(std::function<void()> answer, bool sheet = false);

  SimulatedReviewSettings settings_;
  std::vector<Pending> pending_;
  std::vector<int> issued_;  // tickets handed out and not launched yet
  int nextTicket_ = 1;
  int requests_ = 0;
  int flowsShown_ = 0;
  std::vector<std::string> calls_;
};

}  // namespace sdk::review
