// InappReviewManager: the in-app review component that sits on the ad controller's object.
// The controller makes sure one exists when it starts (iapInstance); the rating prompts (the
// game's panel, the package's popup and its rating dialog) start the review flow through it.
#pragma once
#include "ads/controller/AdController.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class InappReviewManager : public eng::Component, public IRateMenu {
 public:
  // Starts the review routine: 0.1 s of real time, then a review request to the platform's
  // review service and, with its ticket, the launch of the flow. Errors are logged in orange
  // by name, a flow that ended well as "Rate Us operation successfull" in green. Nothing comes
  // back to the caller: the platform never says whether the player rated.
  void showRateMenu() override;
  // Review flows launched and ended without an error (tests, the driver).
  int flowsShown() const { return flowsShown_; }

 private:
  eng::Routine requireRate();
  int flowsShown_ = 0;
};
