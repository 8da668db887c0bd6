// The ads package's statics back at their defaults, for the targets that boot a whole game
// world: each input then starts where the last did, so a crash replays from its input alone.
#pragma once
#include "ads/admob/QuarnAdmobManager.h"
#include "ads/constants/AdConstants.h"
#include "ads/controller/AdController.h"
#include "ads/controller/AdLinks.h"
#include "ads/country/CountryChecker.h"
#include "ads/remote/QuarnRemoteConfig.h"
#include "ads/session/QuarnSessionAnalyticsManager.h"

namespace fuzz {

inline void resetPackage() {
  AdController::resetStaticState();
  CountryChecker::resetStaticState();
  QuarnSessionAnalyticsManager::resetStaticState();
  QuarnAdmobManager::instance.reset();
  AdLinks::reset();
  AdConstants::resetToDefaults();
  QuarnRemoteConfig::resetToDefaults();
}

}  // namespace fuzz
