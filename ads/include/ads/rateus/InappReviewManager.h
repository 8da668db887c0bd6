// InappReviewManager: the in-app review component that sits on the ad controller's object.
// The controller makes sure one exists when it starts (iapInstance); the rating prompts drive
// the review flow through it.
#pragma once
#include "engine/core/Component.h"

class InappReviewManager : public eng::Component {
 public:
  // Asks the platform's review service for a review flow and launches it. Nothing comes
  // back to the caller: the platform never says whether the player rated. Failures are
  // logged as warnings.
  void showRateMenu();
  // Review flows launched and ended without an error (tests, the driver).
  int flowsShown() const { return flowsShown_; }

 private:
  int flowsShown_ = 0;
};
