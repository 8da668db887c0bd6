/*
 * Runs the timed ad break of a gameplay scene. Start begins an interval; when it ends, Scenario
 * takes the world's ad-break gate, counts down 3, 2, 1 and opens a panel that freezes the game.
 * The OK button leads to ShowTimerInterstitial, which undoes all this, asks for the interstitial
 * and starts the next interval. The gate stays held from the countdown until OK, an abandoned
 * break or the destruction of this object.
 */
#include "game/ads/InGameAd.h"

#include <string>

#include "ads/controller/AdController.h"
#include "ads/remote/QuarnRemoteConfig.h"
#include "ads/utils/AdBreakGate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/AdsFunctions.h"
#include "game/core/Data.h"
#include "game/core/Tweens.h"

using Tamsel::Data;

namespace {

constexpr const char* kPlacement = "gameplay_timer_ad";
constexpr const char* kMrec = "Timerad_mrec";
constexpr float kPopIn = 0.35f;  // game seconds of the digit's pop-in

// Without a facade the answer is false, which also stops a break from opening.
bool inGameplay() {
  const AdsFunctions* f = AdsFunctions::instance.get();
  return f && f->isGamePlay;
}

}  // namespace

void InGameAd::Bind(eng::TypeBuilder<InGameAd>& t) {
  t.field("adBreakPanel", &InGameAd::adBreakPanel, "the ad-break panel")
      .field("ok", &InGameAd::ok, "the panel's OK button; its first child is the ad icon")
      .field("timerAdCount", &InGameAd::timerAdCount, "the countdown digit")
      .method("CheckScenerio", &InGameAd::CheckScenerio, "starts the next interval")
      .method("ShowTimerInterstitial", &InGameAd::ShowTimerInterstitial, "OK: unfreeze and show the interstitial");
}

void InGameAd::Start() {
  if (auto* b = ok.get()) {
    eng::Ref<InGameAd> self(this);
    b->onClick.addListener([self] {
      if (auto* g = self.get()) g->ShowTimerInterstitial();
    });
  }
  CheckScenerio();
  if (auto* b = ok.get(); b && b->transform().childCount() > 0)
    Data::Rc_CheckAd(&b->transform().child(0)->gameObject(), QuarnRemoteConfig::gameplay_timer_ad > 0, kPlacement);
}

// A configured time of 0 or less starts no interval. The value is read afresh after each completed
// break, whereas a retry at a busy gate keeps the time it began with.
void InGameAd::CheckScenerio() {
  const int time = QuarnRemoteConfig::gameplay_timer_ad;
  if (time > 0) startRoutine(Scenario(time));
}

eng::Routine InGameAd::Scenario(int time) {
  co_await eng::WaitForSeconds{static_cast<float>(time)};
  if (!AdBreakGate::of(world()).open()) {
    // Held already: no countdown on top of it; a full interval later, try again.
    startRoutine(Scenario(time));
    co_return;
  }
  // From here on each way out must release the gate: the early returns of ActiveAdBreakPanel, the
  // OK button and OnDestroy do so.
  AdBreakGate::of(world()).hold(this);
  auto* digit = timerAdCount.get();
  // Decides only whether the digit is visible. The countdown runs either way, and
  // ActiveAdBreakPanel checks for gameplay again at its end.
  if (digit) digit->gameObject().setActive(inGameplay());
  for (int i = 3; i >= 1; --i) {
    if (auto* d = timerAdCount.get()) {
      d->text = std::to_string(i);
      // Each digit starts from nothing, so the tween to 1 makes it pop in anew.
      d->gameObject().transform().setLocalScale({0, 0, 0});
      Tamsel::Tweens(world()).scaleLocal(d->gameObject(), 1.0f, kPopIn);
    }
    co_await Data::wait1;
  }
  if (auto* d = timerAdCount.get()) d->gameObject().setActive(false);
  ActiveAdBreakPanel();
}

void InGameAd::ActiveAdBreakPanel() {
  AdController* controller = AdController::instance.get();
  if (!controller) {
    eng::Log::info(" **** AdController not found (Req for Timer AD) **** ");
    AdBreakGate::release(world(), this);
    return;
  }
  // Returns without CheckScenerio, so no new interval is started from here.
  if (!controller->IsInterstitialAdAvailable() || !inGameplay()) {
    AdBreakGate::release(world(), this);
    return;  // the breaks end here
  }
  if (auto* p = adBreakPanel.get()) p->setActive(true);
  AdsFunctions::Native(kMrec);
  eng::Time::setTimeScale(0);
}

void InGameAd::OnDestroy() { AdBreakGate::release(world(), this); }

// Sets the time scale to 1, whatever it was before the panel froze it. The next interval starts
// even if no facade was there to show the ad.
void InGameAd::ShowTimerInterstitial() {
  AdBreakGate::release(world(), this);
  eng::Time::setTimeScale(1);
  if (auto* f = AdsFunctions::instance.get()) f->ShowAd(kPlacement);
  AdsFunctions::HideNative();
  if (auto* p = adBreakPanel.get()) p->setActive(false);
  CheckScenerio();
}
