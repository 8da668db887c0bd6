// The mop zone on a small scene (the hub, the mop and its zone) with the simulated ad stack: the fill bar, the rewarded
// "Env_Mob_Rwd", the mop handed out once and the zone spent; without an objective only a
// message.
#include "game/punishment/Mop_Trigger.h"

#include <gtest/gtest.h>

#include "ads/AdsRig.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Slider.h"
#include "game/ads/AdsFunctions.h"
#include "game/hub/UI_Manager.h"
#include "game/inventory/InventoryItem.h"
#include "support/RuleScene.h"

namespace {

// The mop, and its zone with the fill bar, the ad counter and the sparkle.
constexpr const char* kMopZone = R"([
  {"name": "Cleaning", "children": [
    {"name": "Mop", "position": [3, 0.6, 2], "layer": 8, "components": [
      {"type": "BoxCollider", "fields": {"size": [0.1, 1.2, 0.1]}},
      {"type": "InventoryItem", "fields": {"itemType": 5, "placeIn_Invtry": [0, -0.2, 0.1], "sprite": "icons/mop"}},
      {"type": "Mop"}]},
    {"name": "MopZone", "position": [3, 1, 0], "components": [
      {"type": "BoxCollider", "fields": {"size": [1.6, 2, 1.6], "isStatic": true, "isTrigger": true}},
      {"type": "Mop_Trigger", "fields": {"inventoryItem": "Cleaning/Mop:InventoryItem",
        "adSlider": "Cleaning/MopZone/Canvas/Fill:Slider", "particle": "Cleaning/MopZone/Sparkle:ParticleSystem",
        "showRemainingAds": "Cleaning/MopZone/Canvas/Label:Text", "totalAds": 1, "cnvs": "Cleaning/MopZone/Canvas"}}],
     "children": [
      {"name": "Sparkle", "components": [{"type": "ParticleSystem", "fields": {"looping": true, "playOnAwake": true}}]},
      {"name": "Canvas", "position": [0, 1.2, 0], "children": [
        {"name": "Fill", "components": [{"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 0}}]},
        {"name": "Label", "components": [{"type": "Text"}]}]}]}]}
])";

class MopZone : public test::RuleScene {
 protected:
  void SetUp() override {
    build(kMopZone);
    rig.create();
    ui()->Set_SingleObjective("Mop the floor");
    seconds(5.0);  // the ads have loaded
    AdsFunctions::clearRequests();
    zone = comp<Tamsel::Mop_Trigger>("Cleaning/MopZone");
    mop = comp<::InventoryItem>("Cleaning/Mop");
    ASSERT_TRUE(zone && mop);
  }
  // The player's zone calls for `s` seconds inside, then one exit.
  void visit(double s) {
    const int steps = static_cast<int>(s / world.time().fixedDeltaTime + 0.5);
    for (int i = 0; i < steps; ++i) {
      zone->Enter_Trigger();
      step();
    }
    zone->Exit_Trigger();
  }
  int rewardedAsks() {
    int n = 0;
    for (const auto& r : AdsFunctions::requests()) n += r.kind == "rewarded" && r.placement == "Env_Mob_Rwd";
    return n;
  }

  std::string text(const char* path) { return comp<eng::ui::Text>(path)->text; }

  test::AdsRig rig{world};
  Tamsel::Mop_Trigger* zone = nullptr;
  ::InventoryItem* mop = nullptr;
};

TEST_F(MopZone, TheLabelCountsAdsAndTheRewardHandsOutTheMopOnce) {
  EXPECT_EQ(text("Cleaning/MopZone/Canvas/Label"), "Ads  0 / 1");
  visit(0.3);
  EXPECT_EQ(rewardedAsks(), 0) << "the bar is still filling";
  const float fill = comp<eng::ui::Slider>("Cleaning/MopZone/Canvas/Fill")->value();
  EXPECT_GT(fill, 0.0f);
  EXPECT_LT(fill, 1.0f);
  seconds(0.3);  // the fill goes on after the exit
  EXPECT_EQ(rewardedAsks(), 1);
  step(2);
  ASSERT_TRUE(rig.sdk().viewerWatchesToEnd());
  step(3);
  EXPECT_TRUE(mop->picked) << "in the inventory";
  EXPECT_FALSE(active("Cleaning/MopZone/Sparkle"));
  EXPECT_FALSE(comp<eng::Collider>("Cleaning/MopZone")->enabled()) << "the zone is spent";
}

TEST_F(MopZone, OneOfferPerVisitAndNoneWithoutAnObjective) {
  visit(1.0);
  EXPECT_EQ(rewardedAsks(), 1) << "once per visit";
  ASSERT_TRUE(rig.sdk().viewerClosesEarly());
  step(3);
  EXPECT_FALSE(mop->picked);
  seconds(3.0);
  visit(1.0);
  EXPECT_EQ(rewardedAsks(), 2) << "an unspent zone offers again on the next visit";
  seconds(16.0);  // watched out

  ui()->End_SingleObjective();
  AdsFunctions::clearRequests();
  visit(1.0);
  EXPECT_EQ(rewardedAsks(), 0);
  EXPECT_TRUE(active("HUD/InstantDialogue"));
  seconds(0.5);
  EXPECT_EQ(text("HUD/InstantDialogue/Text"), "Don't have any objective...");
}

}  // namespace
