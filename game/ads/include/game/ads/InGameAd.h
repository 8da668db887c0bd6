// InGameAd: the game's timed ad break, through the game's facade. Every gameplay_timer_ad
// seconds of game time (a remote setting; 0 or less: off, and the OK button's ad icon is
// hidden) it counts 3, 2, 1 with a pop-in digit (game seconds; shown only in gameplay), then,
// when a controller has an interstitial ready and a gameplay scene runs, freezes the game
// (time scale 0) under the ad-break panel with the "Timerad_mrec" MREC until OK. OK unfreezes
// it, asks for the "gameplay_timer_ad" interstitial and starts the next interval. Without a
// ready interstitial the breaks end for this scene. A break that comes while another timed
// break is under way (AdBreakGate) waits a full new interval instead of stacking on it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class InGameAd : public eng::Component {
 public:
  eng::Ref<eng::GameObject> adBreakPanel;
  eng::Ref<eng::ui::Button> ok;            // its first child is the ad icon
  eng::Ref<eng::ui::Text> timerAdCount;    // the countdown digit

  void Start() override;
  // A break left on screen ends with the component: the game is not left frozen.
  void OnDestroy() override;
  void CheckScenerio();
  void ShowTimerInterstitial();

  static void Bind(eng::TypeBuilder<InGameAd>& t);

 private:
  eng::Routine Scenario(int time);
  void ActiveAdBreakPanel();
};
