/*
 * Repeats a cycle of waiting, counting down and pausing the game for an ad break. CheckScenario
 * starts the Scenario routine, which opens the panel with time stopped; the OK button then leads
 * to ShowTimerInterstitial, which restores time, asks for the ad and starts the next interval. The
 * AdBreakGate is held from the countdown until OK is pressed or the component is destroyed.
 */
#include "ads/utils/GameplayTimerAd.h"

#include <string>

#include "ads/admob/AdsManager.h"
#include "ads/remote/QuarnRemoteConfig.h"
#include "ads/utils/AdBreakGate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/locale/Localisation.h"

namespace {

constexpr const char* kPlacement = "gameplay_timer_ad";

void setActive(const eng::Ref<eng::GameObject>& o, bool on) {
  if (auto* g = o.get()) g->setActive(on);
}

}  // namespace

void GameplayTimerAd::Bind(eng::TypeBuilder<GameplayTimerAd>& t) {
  t.field("ok", &GameplayTimerAd::ok, "the ad-break panel's OK button")
      .field("adBreakPanel", &GameplayTimerAd::adBreakPanel, "the ad-break panel")
      .field("adCounter", &GameplayTimerAd::adCounter, "holder of the countdown line")
      .field("adCounterText", &GameplayTimerAd::adCounterText, "the countdown line")
      .method("CheckScenario", &GameplayTimerAd::CheckScenario, "starts the next interval")
      .method("ShowTimerInterstitial", &GameplayTimerAd::ShowTimerInterstitial, "OK: unfreeze and show the interstitial");
}

void GameplayTimerAd::Start() {
  if (auto* b = ok.get()) {
    // The listener keeps a Ref, not a bare pointer, so a click after this component is gone does
    // nothing.
    eng::Ref<GameplayTimerAd> self(this);
    b->onClick.addListener([self] {
      if (auto* g = self.get()) g->ShowTimerInterstitial();
    });
  }
  CheckScenario();
  setActive(adBreakPanel, false);
  setActive(adCounter, false);
}

bool GameplayTimerAd::intervalRunning() const { return world().isRoutineRunning(timerRoutine_); }

void GameplayTimerAd::CheckScenario() {
  if (QuarnRemoteConfig::gameplay_timer_ad <= 0) return;
  // Stopping the old routine first keeps a single interval running, however often this is called.
  if (intervalRunning()) stopRoutine(timerRoutine_);
  // One second is added to the configured value: 60 waits 61.
  timerRoutine_ = startRoutine(Scenario(static_cast<float>(QuarnRemoteConfig::gameplay_timer_ad) + 1));
}

eng::Routine GameplayTimerAd::Scenario(float time) {
  co_await eng::WaitForSeconds{time};
  if (!AdsManager::IsInterstitialAvailable() || !AdBreakGate::of(world()).open()) {
    eng::Log::info("Starting ad time again as inter is not available");
    // The next interval; this routine ends here (stopping it from inside itself would free
    // the frame it runs in).
    if (QuarnRemoteConfig::gameplay_timer_ad > 0)
      timerRoutine_ = startRoutine(Scenario(static_cast<float>(QuarnRemoteConfig::gameplay_timer_ad) + 1));
    co_return;
  }
  // No co_await stands between the gate check and this hold, so no other routine can take the gate
  // in between.
  AdBreakGate::of(world()).hold(this);
  setActive(adCounter, true);
  for (int i = 3; i >= 1; --i) {
    if (auto* t = adCounterText.get()) t->text = eng::locale::formatCounts(eng::locale::tr("Ad is loading in: %d"), {i});
    co_await eng::WaitForSeconds{1.0f};
  }
  if (auto* t = adCounterText.get()) t->text.clear();
  setActive(adCounter, false);
  ActivateAdBreakPanel();
}

void GameplayTimerAd::ActivateAdBreakPanel() {
  setActive(adBreakPanel, true);
  AdsManager::ShowMRecAD(kPlacement);
  eng::Time::setTimeScale(0);
}

// Frees the gate when the component goes away during the countdown or with the panel open.
void GameplayTimerAd::OnDestroy() { AdBreakGate::release(world(), this); }

void GameplayTimerAd::ShowTimerInterstitial() {
  AdBreakGate::release(world(), this);
  eng::Time::setTimeScale(1);
  AdsManager::ShowInterstitialAD(kPlacement);
  AdsManager::HideMRecAD();
  setActive(adBreakPanel, false);
  CheckScenario();
}
