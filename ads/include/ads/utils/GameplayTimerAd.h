// GameplayTimerAd: the ads package's timed ad break. Every gameplay_timer_ad + 1 seconds of
// game time (a remote setting; 0 or less: off) it checks for an interstitial (AdsManager::
// IsInterstitialAvailable, which also waits out the controller's capping window). With none,
// or with another timed break under way (AdBreakGate), it logs and starts a full new interval; with
// one it counts "Ad is loading in: 3, 2, 1" (game seconds), then freezes the game (time scale
// 0) under the ad-break panel with the MREC. OK unfreezes it, asks for the interstitial,
// hides the MREC and starts the next interval. Only one interval runs at a time.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class GameplayTimerAd : public eng::Component {
 public:
  eng::Ref<eng::ui::Button> ok;             // the panel's OK button; may be absent
  eng::Ref<eng::GameObject> adBreakPanel;
  eng::Ref<eng::GameObject> adCounter;      // holder of the countdown line
  eng::Ref<eng::ui::Text> adCounterText;

  void Start() override;
  // A break left on screen ends with the component: the game is not left frozen.
  void OnDestroy() override;
  void CheckScenario();
  void ShowTimerInterstitial();
  bool intervalRunning() const;

  static void Bind(eng::TypeBuilder<GameplayTimerAd>& t);

 private:
  eng::Routine Scenario(float time);
  void ActivateAdBreakPanel();
  eng::RoutineHandle timerRoutine_;
};
