/*
 * Offers the objective for an ad: entry latches the visit, fills the bar and shows the ad, whose
 * callback gives the hint and rests the spot.
 */
#include "game/zones/Hint.h"

#include "game/ads/AdsFunctions.h"
#include "game/core/CustomDebug.h"
#include "game/core/Translate.h"
#include "game/feedback/Feedback.h"

namespace Tamsel {

void Hint::Enter_Trigger() {
  if (!enterOnce()) return;
  // Not null here, because enterOnce returns true only when GM is set.
  GameManager* gm = GM.get();
  UI_Manager* ui = gm->UI.get();
  if (!ui || !ui->haveObjective) {
    feedback::say(gm, "Don't have any objective...");
    return;
  }
  eng::Ref<Hint> self(this);
  fillBar([self] {
    AdsFunctions::ShowRewarded_Ad("Env_Hint_Rwd", [self] {
      if (Hint* h = self.get()) h->reward();
    });
  });
}

void Hint::reward() {
  GameManager* gm = GM.get();
  if (!gm) return;
  // Tested when the reward arrives, not on entry, so a punishment begun meanwhile changes the
  // answer.
  if (gm->isCleaning)
    feedback::say(gm, tr("Clean the floor..."));
  else if (UI_Manager* ui = gm->UI.get())
    ui->Init_Hint(kHintSeconds, true);
  rest();
}

void Hint::LateUpdate() {
  if (!GM) return;
  if (!faceCamera()) CustomDebug::Log("Dont have cnvs");
}

}  // namespace Tamsel
