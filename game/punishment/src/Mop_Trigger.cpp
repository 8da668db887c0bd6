/*
 * Runs a zone from the player's entry to the handing over of an item. Entry sets isTrigger, checks
 * for an objective and starts a tween on the bar; the tween's completion asks for the ad, and the
 * ad's callback calls rewarded. The flag stays set until the exit clears it, so one visit starts
 * at most one request. Turning the canvas is independent of that sequence.
 */
#include "game/punishment/Mop_Trigger.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/ads/AdsFunctions.h"
#include "game/core/Tweens.h"
#include "game/hub/GameManager.h"
#include "game/hub/UI_Manager.h"
#include "game/core/Translate.h"

namespace Tamsel {

void Mop_Trigger::Bind(eng::TypeBuilder<Mop_Trigger>& t) {
  t.field("inventoryItem", &Mop_Trigger::inventoryItem, "the mop item handed out as the reward")
      .field("adSlider", &Mop_Trigger::adSlider, "the bar that fills before the ad")
      .field("particle", &Mop_Trigger::particle, "the zone's highlight; switched off after the reward")
      .field("showRemainingAds", &Mop_Trigger::showRemainingAds, "the ad counter label")
      .field("totalAds", &Mop_Trigger::totalAds, "shown in the label")
      .field("cnvs", &Mop_Trigger::cnvs, "the zone's canvas, turned to face the player camera");
}

eng::Routine Mop_Trigger::StartRoutine() {
  co_await TriggerSystem::StartRoutine();
  currentAds = 0;
  if (auto* label = showRemainingAds.get())
    label->text = eng::locale::formatCounts(tr("Ads  %d / %d"), {currentAds, totalAds});
}

void Mop_Trigger::Enter_Trigger() {
  GameManager* gm = GM.get();
  // A repeated entry call during the same visit stops here.
  if (!gm || isTrigger) return;
  isTrigger = true;
  UI_Manager* ui = gm->UI.get();
  if (!ui) return;
  // isTrigger is already set at this point, so the message comes once per visit and not on each
  // further entry call.
  if (!ui->haveObjective) {
    ui->InstantDialogue_Func(tr("Don't have any objective..."), eng::Color::white());
    return;
  }
  eng::Ref<Mop_Trigger> self(this);
  // The ad can end after the zone has been destroyed, so the callback holds a checked reference
  // and then does nothing.
  auto ask = [self] {
    AdsFunctions::ShowRewarded_Ad("Env_Mob_Rwd", [self] {
      if (auto* zone = self.get()) zone->rewarded();
    });
  };
  eng::ui::Slider* bar = adSlider.get();
  if (!bar) {
    ask();
    return;
  }
  auto& tw = Tweens(world());
  // Stepping out and back in within 0.5 s finds the earlier fill still running. Killing it, found
  // by the target set below, restarts the bar from 0 and leaves one tween to ask for the ad.
  tw.killTweensOf(eng::Ref<eng::Object>(bar));
  bar->setValue(0);
  eng::Ref<eng::ui::Slider> barRef(bar);
  // With the bar gone the getter reports the end value, 1, and the setter writes nothing.
  tw.floatTo([barRef] { return barRef ? barRef->value() : 1.0f; },
             [barRef](float v) {
               if (auto* b = barRef.get()) b->setValue(v);
             },
             1.0f, kFillSeconds)
      .setTarget(eng::Ref<eng::Object>(bar))
      .onComplete(ask);
}

// Disabling the collider is what spends the zone, since no further entry can be detected.
void Mop_Trigger::rewarded() {
  if (auto* mop = inventoryItem.get()) mop->PerformTask();
  if (auto* p = particle.get()) p->gameObject().setActive(false);
  if (auto* c = getComponent<eng::Collider>()) c->setEnabled(false);
}

void Mop_Trigger::LateUpdate() {
  GameManager* gm = GM.get();
  eng::GameObject* canvas = cnvs.get();
  eng::Camera* cam = gm ? gm->playerCamera.get() : nullptr;
  if (canvas && cam) canvas->transform().lookAt(cam->position());
}

}  // namespace Tamsel
