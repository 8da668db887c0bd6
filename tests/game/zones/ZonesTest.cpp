// The zones on a small scene: the study desk, the window, the exit, and the two ad spots
// against the simulated ad stack, entered through the player's real trigger path.
#include <gtest/gtest.h>

#include "ads/AdsRig.h"
#include "engine/core/Time.h"
#include "engine/player/FirstPersonController.h"
#include "engine/ui/Slider.h"
#include "game/interaction/PlayerManager.h"
#include "game/zones/EndingTrigger.h"
#include "game/zones/Hint.h"
#include "game/zones/SpeedUp.h"
#include "game/zones/Studyroom_Bed.h"
#include "game/zones/WindowOut.h"
#include "support/RuleScene.h"

namespace {

using eng::Vector3;

// Builds the JSON text of one zone. The trigger box is 1.5 wide, so it reaches 0.75 to either side
// of `at`. `fields` and `children` are pasted in unquoted and must be valid JSON themselves.
std::string zone(const std::string& name, Vector3 at, const std::string& type, const std::string& fields = "{}",
                 const std::string& children = "[]") {
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + "," + std::to_string(at.y) + "," +
         std::to_string(at.z) + R"(], "components": [
    {"type": "BoxCollider", "fields": {"size": [1.5, 2, 1.5], "isStatic": true, "isTrigger": true}},
    {"type": ")" + type + R"(", "fields": )" + fields + R"(}], "children": )" + children + "}";
}

// A zone with the marker, bar and count that an ad spot refers to. The references are paths from
// the scene root, so they carry the spot's name: for "HintSpot" the slider is
// "HintSpot/Panel/Bar:Slider". The child names below must match these paths.
std::string offerSpot(const std::string& name, Vector3 at, const std::string& type, int totalAds) {
  const std::string p = name + "/";
  return zone(name, at, type,
              R"({"particle": ")" + p + R"(Marker:ParticleSystem", "adSlider": ")" + p +
                  R"(Panel/Bar:Slider", "showRemainingAds": ")" + p + R"(Panel/Count:Text", "totalAds": )" +
                  std::to_string(totalAds) + R"(, "cnvs": ")" + p + R"(Panel"})",
              R"([{"name": "Marker", "components": [{"type": "ParticleSystem"}]},
                 {"name": "Panel", "position": [0, 1, 0], "children": [
                   {"name": "Bar", "components": [{"type": "Slider"}]},
                   {"name": "Count", "components": [{"type": "Text"}]}]}])");
}

// The zones sit 4 units out on an axis or on a diagonal. Their boxes therefore start 3.25 units
// from the middle along that axis, which leaves the middle free as the place to stand outside them
// all.
std::string zonesScene() {
  return "[" + zone("Desk", {4, 1, 0}, "Studyroom_Bed") + "," + zone("Window", {-4, 1, 0}, "WindowOut") + "," +
         zone("Exit", {0, 1, 4}, "EndingTrigger") + "," + offerSpot("HintSpot", {4, 1, 4}, "Hint", 1) + "," +
         offerSpot("SpeedSpot", {-4, 1, 4}, "SpeedUp", 2) + R"(,
    {"name": "Held", "components": [{"type": "BoxCollider", "fields": {"size": [0.2, 0.2, 0.2]}},
      {"type": "InventoryItem", "fields": {"itemType": 0}}]}])";
}

class Zones : public test::RuleScene {
 protected:
  void SetUp() override { build(zonesScene()); }
  // Puts the player at the zone (or back at the middle) and runs the physics steps.
  void stand(const std::string& at, int frames = 2) {
    // The height is 0.85 whatever the zone's own height, so the player stays at standing level.
    // The move is a jump, and the trigger enter or exit comes from the frames stepped afterwards.
    Vector3 p = at.empty() ? Vector3{0, 0.85f, 0} : obj(at)->transform().position();
    obj("Player")->transform().setPosition({p.x, 0.85f, p.z});
    step(frames);
  }
  Tamsel::PlayerManager* player() { return comp<Tamsel::PlayerManager>("Player"); }
};

TEST_F(Zones, TheStudyDeskHidesTheHandClearsTheAlertAndFinishesTasksOneAndSeven) {
  struct Case {
    int task;
    int after;
  };
  hold("Held");
  // Task 3 is the counterexample: it stays 3, yet the hand and the alert behave as for tasks 1 and
  // 7. Going back to the middle at the end of each round makes the next stand a fresh entry.
  for (Case c : {Case{1, 2}, Case{7, 8}, Case{3, 3}}) {
    atTask(c.task);
    gm()->isAlert = true;
    stand("Desk");
    EXPECT_TRUE(player()->isStudying);
    EXPECT_FALSE(active("Player/Camera/Hand"));
    EXPECT_FALSE(gm()->isAlert);
    EXPECT_EQ(currentTask(), c.after);
    stand("");
    EXPECT_FALSE(player()->isStudying);
    EXPECT_TRUE(active("Player/Camera/Hand")) << "leaving shows the hand";
  }
}

TEST_F(Zones, TheWindowAndTheExitAreUsedUpByTheirFirstEntry) {
  // Task 3 is one too early for the window, whose own task is 4. The entry finishes nothing but
  // still uses the window up, so coming back at task 4 has no effect.
  atTask(3);
  stand("Window");
  stand("");
  EXPECT_FALSE(comp<eng::Collider>("Window")->enabled()) << "off for good";
  atTask(4);
  stand("Window");
  EXPECT_EQ(currentTask(), 4) << "nothing once used up";
  stand("Exit");
  EXPECT_TRUE(comp<Tamsel::EndingTrigger>("Exit")->used());
  stand("");
  // The exit was entered at task 4, long before its own task 17, so that visit has already spent
  // it.
  atTask(17);
  stand("Exit");
  EXPECT_EQ(currentTask(), 17) << "an early entry used it up";

}

TEST_F(Zones, EnteredAtTheirTaskTheWindowAndTheExitFinishIt) {
  // The scene is rebuilt for this test, so neither zone has been used. Here the first entry comes
  // at the right task and moves the number on by one.
  atTask(4);
  stand("Window");
  EXPECT_EQ(currentTask(), 5);
  atTask(17);
  stand("Exit");
  EXPECT_EQ(Tamsel::Data::GetData_Int(Tamsel::Data::TaskNumber), 18) << "the last task done";
}

// The hint and speed-up spots against the simulated ad stack.
class AdSpots : public Zones {
 protected:
  // The scene is built before the ad stack is created in its world. The 10 s give the first
  // rewarded ad time to load, and the assertion stops a test that would otherwise fail later for
  // want of an ad.
  void SetUp() override {
    Zones::SetUp();
    rig.create();
    seconds(10.0);
    ASSERT_TRUE(rig.controller()->IsRewardedAdAvailable());
  }
  int rewardedAsked(const std::string& placement) {
    int n = 0;
    // Both comparisons must hold for a request to add 1. This counts what was asked for, whether
    // or not the ad was watched or rewarded.
    for (const auto& r : AdsFunctions::requests()) n += r.kind == "rewarded" && r.placement == placement;
    return n;
  }
  std::string count(const std::string& spot) { return comp<eng::ui::Text>(spot + "/Panel/Count")->text; }
  // The ad is watched to the end (the simulated viewer), then closed with its reward.
  void watch() { seconds(16); }
  test::AdsRig rig{world};
};

TEST_F(AdSpots, TheHintSpotFillsItsBarThenOffersOneAdPerVisit) {
  ui()->haveObjective = true;
  stand("HintSpot");
  // The bar fills between 0.3 s and 0.6 s after entry. The two waits sit on either side of that
  // moment, so an offer made too early or too late is noticed.
  seconds(0.3);
  EXPECT_GT(comp<eng::ui::Slider>("HintSpot/Panel/Bar")->value(), 0.2f);
  EXPECT_EQ(rewardedAsked("Env_Hint_Rwd"), 0) << "not before the bar is full";
  seconds(0.3);
  EXPECT_EQ(rewardedAsked("Env_Hint_Rwd"), 1);
  watch();
  EXPECT_EQ(rewardedAsked("Env_Hint_Rwd"), 1) << "standing on asks no more";
  EXPECT_TRUE(active("HUD/ObjectiveBar")) << "the objective is shown";
  EXPECT_FALSE(active("HintSpot/Marker")) << "resting";
  EXPECT_FALSE(comp<eng::Collider>("HintSpot")->enabled());
  seconds(3.6);
  EXPECT_TRUE(active("HintSpot/Marker"));
  EXPECT_TRUE(comp<eng::Collider>("HintSpot")->enabled());
  // The player has not moved, so the collider that came back on is touching them again. The extra
  // second is longer than the bar needs, which shows that waking from the rest does not count as a
  // new visit.
  seconds(1.0);
  EXPECT_EQ(rewardedAsked("Env_Hint_Rwd"), 1) << "still the same visit";
  stand("");
  stand("HintSpot");
  seconds(0.6);
  EXPECT_EQ(rewardedAsked("Env_Hint_Rwd"), 2) << "a new visit, a new offer";
}

TEST_F(AdSpots, LeavingTheHintSpotWhileItRestsLeavesItUsableNextVisit) {
  ui()->haveObjective = true;
  stand("HintSpot");
  seconds(0.6);
  watch();
  // The player leaves while the collider is still off from the rest. The 4 s outlast that rest,
  // and the second request then shows that nothing from the first visit blocks the spot.
  stand("");
  seconds(4.0);
  stand("HintSpot");
  seconds(0.6);
  EXPECT_EQ(rewardedAsked("Env_Hint_Rwd"), 2);
}

TEST_F(AdSpots, WithoutAnObjectiveOrDuringThePunishmentTheHintOnlySaysSo) {
  // This refusal comes on entry, within the two frames of stand, so there is no wait for the bar.
  ui()->haveObjective = false;
  stand("HintSpot");
  EXPECT_EQ(message(), "Don't have any objective...");
  EXPECT_EQ(rewardedAsked("Env_Hint_Rwd"), 0);
  stand("");
  ui()->haveObjective = true;
  gm()->isCleaning = true;
  stand("HintSpot");
  // The waits match those of a real offer, so the message and the hidden marker are read at the
  // point where a hint would have been shown.
  seconds(0.6);
  watch();
  EXPECT_EQ(message(), "Clean the floor...");
  EXPECT_FALSE(active("HintSpot/Marker")) << "the spot still rests";
}

TEST_F(AdSpots, SpeedUpCountsToTotalAdsThenBoostsForThirtyRealSeconds) {
  EXPECT_EQ(count("SpeedSpot"), "Ads  0 / 2");
  auto* fpc = obj("Player")->addComponent<eng::FirstPersonController>();
  // Both speeds are read before any boost, so the later checks compare against the plain values:
  // walking gains a quarter, sprinting a fifth.
  const float walk = fpc->targetSpeed(false), sprint = fpc->targetSpeed(true);
  double grantedAt = 0;
  for (const char* expected : {"Ads  1 / 2", "Ads  2 / 2"}) {
    stand("SpeedSpot");
    seconds(0.6);
    // Polls in steps of 0.05 s for up to 20 s, longer than the 16 s a watched ad is given.
    // Stopping at the first sign of the grant puts `grantedAt` within about one step of it, which
    // the check half a second before the end of the boost depends on.
    for (int i = 0; i < 400 && !gm()->isBoost && count("SpeedSpot") != expected; ++i) seconds(0.05);
    grantedAt = world.time().realtimeSinceStartup;
    seconds(1.0);  // the ad has closed
    EXPECT_EQ(count("SpeedSpot"), expected);
    stand("");
    // Time away from the spot lets its rest run out before the next visit.
    seconds(4.0);
  }
  EXPECT_TRUE(gm()->isBoost) << "the ad that reaches the total grants the boost";
  EXPECT_FLOAT_EQ(fpc->targetSpeed(false), walk * 1.25f);
  EXPECT_FLOAT_EQ(fpc->targetSpeed(true), sprint * 1.2f);
  stand("SpeedSpot");
  seconds(0.6);
  EXPECT_EQ(rewardedAsked("Speed_boost_Rwd"), 2) << "no offer while boosted";
  stand("");
  eng::Time::setTimeScale(0);  // the 30 s are real time
  // Part of the boost has already passed in the waits above, so only the remainder is run, up to
  // 29.5 s after the grant. The 0.6 s that follow reach 30.1 s, just past the end.
  seconds(grantedAt + 29.5 - world.time().realtimeSinceStartup);
  EXPECT_TRUE(gm()->isBoost);
  seconds(0.6);
  EXPECT_FALSE(gm()->isBoost);
  eng::Time::setTimeScale(1);
  step(1);
  EXPECT_FLOAT_EQ(fpc->targetSpeed(false), walk);
  seconds(5.0);  // the next rewarded ad loads
  stand("SpeedSpot");
  seconds(0.6);
  watch();
  EXPECT_TRUE(gm()->isBoost) << "after the total, every reward grants at once";
  // The count stops at the total: a third reward leaves it at 2 / 2.
  EXPECT_EQ(count("SpeedSpot"), "Ads  2 / 2");
}

TEST_F(AdSpots, ClosingTheAdEarlyGrantsNothingAndKeepsTheSpotLatched) {
  // Set before the visit, since the viewer acts on the ad that this visit brings up.
  rig.sdk().behaviour(sdk::mediation::AdFormat::Rewarded).viewer = sdk::mediation::ViewerAction::CloseEarly;
  stand("SpeedSpot");
  seconds(0.6);
  watch();
  EXPECT_EQ(count("SpeedSpot"), "Ads  0 / 2");
  // The player stands there for the whole 16 s, and the closed ad is not followed by another
  // offer. The marker below stays on because the rest belongs to a granted reward.
  EXPECT_EQ(rewardedAsked("Speed_boost_Rwd"), 1);
  EXPECT_TRUE(active("SpeedSpot/Marker"));
}

}  // namespace
