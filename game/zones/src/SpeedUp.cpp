/*
 * Counts rewarded ads towards a timed speed boost, offering one ad per visit.
 */
#include "game/zones/SpeedUp.h"

#include "game/ads/AdsFunctions.h"
#include "game/core/Tweens.h"
#include "game/feedback/Feedback.h"

namespace Tamsel {

void SpeedUp::Enter_Trigger() {
  if (!enterOnce()) return;
  if (GM->isBoost) return;
  eng::Ref<SpeedUp> self(this);
  fillBar([self] {
    AdsFunctions::HideNative();
    AdsFunctions::ShowRewarded_Ad("Speed_boost_Rwd", [self] {
      if (SpeedUp* s = self.get()) s->reward();
    });
  });
}

void SpeedUp::reward() {
  // With totalAds 3, rewards one and two raise the count and return without a rest; the third
  // makes it 3 and falls through to the grant.
  if (currentAds < totalAds) {
    ++currentAds;
    ShowAds_Status(currentAds);
    if (currentAds < totalAds) return;
  }
  GameManager* gm = GM.get();
  if (!gm) return;
  rest();
  gm->isBoost = true;
  // Holds the hub, not this zone, so ending the boost does not depend on the zone still existing.
  eng::Ref<GameManager> hub(gm);
  Tweens(world()).delayedCall(kBoostSeconds, [hub] {
      if (GameManager* g = hub.get()) g->isBoost = false;
    }).realTime();
}

}  // namespace Tamsel
