#include "game/zones/OfferZone.h"

#include "game/core/Translate.h"
#include "game/core/Tweens.h"
#include "game/feedback/Feedback.h"

namespace Tamsel {

namespace {
// Physics steps after the rest in which a player still inside is seen (the re-enabled volume
// reports its overlap on the first step; one more for margin).
constexpr int kPresenceSteps = 2;
}  // namespace

void OfferZone::Bind(eng::TypeBuilder<OfferZone>& t) {
  t.field("particle", &OfferZone::particle, "the spot's marker, hidden while it rests")
      .field("adSlider", &OfferZone::adSlider, "the bar that fills before the ad, 0..1")
      .field("showRemainingAds", &OfferZone::showRemainingAds, "the ad counter text")
      .field("totalAds", &OfferZone::totalAds, "ads that make up the count; the one that completes it grants the reward")
      .range(0, 1000)
      .readOnly("currentAds", &OfferZone::currentAds, "ads counted so far")
      .field("cnvs", &OfferZone::cnvs, "panel turned to face the camera");
}

eng::Routine OfferZone::StartRoutine() {
  co_await TriggerSystem::StartRoutine();
  currentAds = 0;
  ShowAds_Status(0);
}

void OfferZone::ShowAds_Status(int _ads) {
  if (auto* t = showRemainingAds.get()) t->text = eng::locale::formatCounts(tr("Ads  %d / %d"), {_ads, totalAds});
}

void OfferZone::Exit_Trigger() {
  // Switching the volume off for the rest reports a leave; the player has not left.
  if (resting_) return;
  isTrigger = false;
  presenceSteps_ = 0;
}

void OfferZone::FixedUpdate() {
  // Runs before this step's trigger calls: a player who was inside when the rest ended has
  // had a step to say so through Enter_Trigger, which ends the look.
  if (presenceSteps_ > 0 && --presenceSteps_ == 0) isTrigger = false;
}

bool OfferZone::enterOnce() {
  if (!GM) return false;
  if (isTrigger) {
    presenceSteps_ = 0;  // still inside: the latch holds until the player leaves
    return false;
  }
  isTrigger = true;
  return true;
}

void OfferZone::fillBar(std::function<void()> done) {
  eng::ui::Slider* slider = adSlider.get();
  if (!slider) {
    done();
    return;
  }
  auto& tw = Tweens(world());
  tw.killTweensOf(eng::Ref<eng::Object>(slider));
  slider->setValue(0);
  eng::Ref<eng::ui::Slider> ref(slider);
  tw.floatTo([ref] { return ref ? ref->value() : 0.0f; },
             [ref](float v) {
               if (auto* s = ref.get()) s->setValue(v);
             },
             1.0f, kFillSeconds)
      .setTarget(eng::Ref<eng::Object>(slider))
      .onComplete(std::move(done));
}

void OfferZone::rest() {
  if (auto* p = particle.get()) p->gameObject().setActive(false);
  feedback::play(&AudioManager::upgrade);
  resting_ = true;
  feedback::setOwnCollider(*this, false);
  eng::Ref<OfferZone> self(this);
  Tweens(world()).delayedCall(kRestSeconds, [self] {
      OfferZone* z = self.get();
      if (!z) return;
      if (auto* p = z->particle.get()) p->gameObject().setActive(true);
      feedback::setOwnCollider(*z, true);
      z->resting_ = false;
      if (z->isTrigger) z->presenceSteps_ = kPresenceSteps + 1;
    }).realTime();
}

bool OfferZone::faceCamera() {
  GameManager* gm = GM.get();
  eng::GameObject* panel = cnvs.get();
  if (!gm || !panel) return false;
  if (eng::Camera* cam = gm->playerCamera.get()) panel->transform().lookAt(cam->position());
  return true;
}

}  // namespace Tamsel
