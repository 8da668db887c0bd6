// Mop_Trigger: a reward zone that hands out the mop for a rewarded ad ("Env_Mob_Rwd"). On
// entry with an objective on the HUD a short bar fills over 0.5 s and then the ad is asked
// for; its reward picks the mop up and spends the zone for good. Leaving re-arms an unspent
// zone. Its canvas turns to face the player camera after every frame.
#pragma once
#include "engine/core/TypeRegistry.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/inventory/InventoryItem.h"
#include "game/triggers/TriggerSystem.h"

namespace Tamsel {

class Mop_Trigger : public TriggerSystem {
 public:
  static constexpr float kFillSeconds = 0.5f;  // game time

  eng::Ref<::InventoryItem> inventoryItem;  // the mop handed out
  eng::Ref<eng::ui::Slider> adSlider;       // the fill bar before the ad
  eng::Ref<eng::ParticleSystem> particle;   // the zone's highlight; gone after the reward
  eng::Ref<eng::ui::Text> showRemainingAds; // "Ads  0 / totalAds"
  int totalAds = 1;
  eng::Ref<eng::GameObject> cnvs;           // the zone's canvas, turned to the camera

  // The zone's wait for the hub, then the ad counter label.
  eng::Routine StartRoutine() override;
  void Enter_Trigger() override;
  void Exit_Trigger() override { isTrigger = false; }
  void LateUpdate() override;

  static void Bind(eng::TypeBuilder<Mop_Trigger>& t);

 private:
  void rewarded();

  int currentAds = 0;
};

}  // namespace Tamsel
