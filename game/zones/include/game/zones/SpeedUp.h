// SpeedUp: a spot that grants a 30 s speed boost (GameManager::isBoost) for rewarded ads
// ("Speed_boost_Rwd"). Each reward counts one ad; the ad that brings the count to totalAds
// grants the boost, and so does every reward after it, since the count only grows (it is
// reset only when the zone starts). No offer while a boost runs.
#pragma once
#include "engine/core/TypeRegistry.h"
#include "game/zones/OfferZone.h"

namespace Tamsel {

class SpeedUp : public OfferZone {
 public:
  static constexpr float kBoostSeconds = 30;  // real seconds from the grant

  void Enter_Trigger() override;
  void LateUpdate() override { faceCamera(); }

 private:
  void reward();
};

}  // namespace Tamsel
