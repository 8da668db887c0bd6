// OfferZone: what the hint and speed-up spots share. Standing in one fills its bar over
// 0.5 s (game time) and then asks for a rewarded ad, once per visit (isTrigger latches on the
// first inside call and clears on leaving). After a reward the spot rests for 3.5 s of real
// time, marker hidden and collider off, and is used again on the next visit; a player still
// standing in it when the rest ends is not offered again until they leave and come back.
// Its panel (cnvs) turns to face the player's camera after every frame's updates.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/triggers/TriggerSystem.h"

namespace Tamsel {

class OfferZone : public TriggerSystem {
 public:
  static constexpr float kFillSeconds = 0.5f;  // game seconds of the bar
  static constexpr float kRestSeconds = 3.5f;  // real seconds a used spot rests

  eng::Ref<eng::ParticleSystem> particle;   // the marker; its object is hidden while the spot rests
  eng::Ref<eng::ui::Slider> adSlider;       // 0..1, fills before the ad is asked for
  eng::Ref<eng::ui::Text> showRemainingAds; // "Ads  n / totalAds"
  std::int32_t totalAds = 0;
  eng::Ref<eng::GameObject> cnvs;           // the panel with the bar and the counter

  int ads() const { return currentAds; }
  bool resting() const { return resting_; }

  // Resets the counter to 0 once the hub is found.
  eng::Routine StartRoutine() override;
  void Exit_Trigger() override;
  void FixedUpdate() override;
  // Writes "Ads  " + _ads + " / " + totalAds into showRemainingAds.
  void ShowAds_Status(int _ads);

  static void Bind(eng::TypeBuilder<OfferZone>& t);

 protected:
  // The first inside call of a visit, with a hub: latches and returns true.
  bool enterOnce();
  // Runs the bar from 0 to 1, then `done`.
  void fillBar(std::function<void()> done);
  // Hides the marker, plays the upgrade sound and switches the collider off for the rest.
  void rest();
  // Turns cnvs to the player camera; false when there is no hub or no panel.
  bool faceCamera();

  int currentAds = 0;

 private:
  bool resting_ = false;
  int presenceSteps_ = 0;  // steps left to see the player after a rest; 0: not looking
};

}  // namespace Tamsel
