// The simulated in-app review flow: a request, then a launch with its ticket, each answering
// a frame later with the configured error or none.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/World.h"
#include "sdk/review/ReviewService.h"

namespace sdk::review {
namespace {

// Walks the review flow from request to launch in a small engine world and checks the answer of
// each step. Outcome keeps both answers as optionals, so a step that was not answered differs from
// one answered with ReviewError::None. runFlow() plays one whole flow for the given settings,
// while the last test uses the service directly to launch repeatedly.
struct Outcome {
  std::optional<ReviewError> request, launch;
};

Outcome runFlow(SimulatedReviewSettings settings, int* shown) {
  eng::World world;
  auto& review = SimulatedReviewService::install(world, settings);
  Outcome out;
  review.requestReviewFlow([&](ReviewError e, ReviewTicket ticket) {
    out.request = e;
    if (e == ReviewError::None) review.launchReviewFlow(ticket, [&](ReviewError le) { out.launch = le; });
  });
  EXPECT_FALSE(out.request) << "answers never come inside the call";
  // The request is answered in the first frame and the launch, made from inside that answer, a
  // frame later, so 3 frames leave one to spare.
  world.runFrames(3, 0.02);
  *shown = review.flowsShown();
  return out;
}

TEST(SimulatedReview, RequestThenLaunchWithEachErrorOrNone) {
  struct Case {
    ReviewError requestError, launchError;
    std::optional<ReviewError> launch;
    int shown;
  };
  const Case cases[] = {
      {ReviewError::None, ReviewError::None, ReviewError::None, 1},
      {ReviewError::None, ReviewError::Internal, ReviewError::Internal, 0},
      {ReviewError::NotAvailable, ReviewError::None, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    // No row expects -1, so a count that runFlow() failed to set would be noticed.
    int shown = -1;
    Outcome out = runFlow({c.requestError, c.launchError, 1}, &shown);
    ASSERT_TRUE(out.request);
    EXPECT_EQ(*out.request, c.requestError);
    EXPECT_EQ(out.launch, c.launch) << toString(c.requestError) << " / " << toString(c.launchError);
    EXPECT_EQ(shown, c.shown);
  }
}

TEST(SimulatedReview, ATicketIsGoodForOneLaunchOnly) {
  eng::World world;
  auto& review = SimulatedReviewService::install(world);
  ReviewTicket ticket;
  review.requestReviewFlow([&](ReviewError, ReviewTicket t) { ticket = t; });
  // The ticket must arrive before the launches below, since until then it equals the default one,
  // which is refused.
  world.runFrames(1, 0.02);
  std::vector<ReviewError> launches;
  review.launchReviewFlow(ticket, [&](ReviewError e) { launches.push_back(e); });
  review.launchReviewFlow(ticket, [&](ReviewError e) { launches.push_back(e); });
  review.launchReviewFlow(ReviewTicket{}, [&](ReviewError e) { launches.push_back(e); });
  world.runFrames(1, 0.02);
  EXPECT_EQ(launches, (std::vector<ReviewError>{ReviewError::None, ReviewError::InvalidRequest,
                                                ReviewError::InvalidRequest}));
  EXPECT_EQ(review.flowsShown(), 1);
}

}  // namespace
}  // namespace sdk::review
