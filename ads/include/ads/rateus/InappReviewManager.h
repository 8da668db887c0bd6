// InappReviewManager: the in-app review component that sits on the ad controller's object.
// The controller makes sure one exists when it starts (iapInstance); the rating prompts drive
// the review flow through it.
#pragma once
#include "engine/core/Component.h"

class InappReviewManager : public eng::Component {};
