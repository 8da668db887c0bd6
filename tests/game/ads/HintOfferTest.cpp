// The HUD's hint offer on a small scene of the hub and the HUD, with the simulated ad stack: the prompt with
// its MREC, accept → rewarded ad → reward → close → the objective shown with highlights, and
// the close path with its remote flag and badge.
#include <gtest/gtest.h>

#include "ads/remote/QuarnRemoteConfig.h"
#include "engine/render/Outline.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsFunctions.h"
#include "game/prompt/RandomTask.h"
#include "ads/AdsRig.h"
#include "ads/HintScene.h"
#include "support/GameplayFixture.h"

namespace {

using sdk::mediation::AdFormat;

class HintOffer : public test::Gameplay {
 protected:
  // The scene, then the ad stack, then time for the objective's own showing to end (the
  // hint button is hidden meanwhile) and for the ads to load.
  void SetUp() override {
    loadText(test::kHintScene);
    rig.create();
    seconds(10.0);
    ASSERT_TRUE(rig.controller()->isSdkInitialized);
    ASSERT_TRUE(rig.controller()->IsRewardedAdAvailable());
    ASSERT_TRUE(active("HUD/General/HintBtn"));
    AdsFunctions::clearRequests();  // the start-up's own MREC hides
  }
  void press(const char* path) {
    auto* b = comp<eng::ui::Button>(path);
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->gameObject().activeInHierarchy()) << path << " is not on screen";
    b->onClick.invoke();
  }
  bool requested(const std::string& kind, const std::string& placement) {
    for (const auto& r : AdsFunctions::requests())
      if (r.kind == kind && r.placement == placement) return true;
    return false;
  }
  const sdk::mediation::ViewState* mrec() {
    return rig.sdk().view(AdFormat::MRec, AdsIds::MRECBannerAdUnitId());
  }

  test::AdsRig rig{world};
};

TEST_F(HintOffer, AcceptWatchesTheRewardedAdAndThenShowsTheHighlightedObjective) {
  // Something of the current task's to outline.
  auto* outline = world.createObject("Pan")->addComponent<eng::Outline>();
  outline->setEnabled(false);
  tasks()->currentTask->outlines.push_back(eng::Ref<eng::Outline>(outline));

  press("HUD/General/HintBtn");
  EXPECT_TRUE(active("HUD/RandomTask/Panel"));
  EXPECT_EQ(text("HUD/RandomTask/Panel/Title"), "Hint!");
  ASSERT_NE(mrec(), nullptr);
  EXPECT_TRUE(mrec()->visible);
  EXPECT_EQ(mrec()->placement, "Hint_mrec");
  seconds(1.1);  // the description types in, then the buttons appear
  EXPECT_EQ(text("HUD/RandomTask/Panel/Description"), "Watch video <color=red>Ad</color> to get hint...");

  press("HUD/RandomTask/Panel/Done");
  EXPECT_FALSE(active("HUD/RandomTask/Panel"));
  EXPECT_FALSE(mrec()->visible) << "accept hides the MREC";
  EXPECT_TRUE(requested("rewarded", "Get_Hints_Rwd"));
  step(2);
  ASSERT_TRUE(rig.sdk().fullscreenOnScreen());
  EXPECT_EQ(rig.sdk().fullscreenFormat(), AdFormat::Rewarded);
  EXPECT_FALSE(active("HUD/ObjectiveBar")) << "no reward while the ad is on screen";

  seconds(15.5);  // watched to the end: the reward, then the close
  EXPECT_FALSE(rig.sdk().fullscreenOnScreen());
  EXPECT_TRUE(active("HUD/ObjectiveBar")) << "Init_Hint shows the objective";
  EXPECT_FALSE(active("HUD/General/HintBtn"));
  EXPECT_TRUE(outline->enabled()) << "with the task's objects outlined";

  seconds(5.2);  // 5 s of real time
  EXPECT_FALSE(active("HUD/ObjectiveBar"));
  EXPECT_TRUE(active("HUD/General/HintBtn"));
  EXPECT_FALSE(outline->enabled());
}

TEST_F(HintOffer, ClosingTheAdEarlyGrantsNothing) {
  rig.sdk().behaviour(AdFormat::Rewarded).viewer = sdk::mediation::ViewerAction::CloseEarly;
  int cancelled = 0;
  AdController::cancelRewardedAdMethod.addListener([&] { ++cancelled; });
  press("HUD/General/HintBtn");
  seconds(1.1);
  press("HUD/RandomTask/Panel/Done");
  seconds(5.0);
  EXPECT_FALSE(rig.sdk().fullscreenOnScreen());
  EXPECT_EQ(cancelled, 1);
  EXPECT_FALSE(active("HUD/ObjectiveBar"));
  EXPECT_TRUE(active("HUD/General/HintBtn"));
}

// Closing the offer: the click, the MREC hidden, and the interstitial only with its flag on;
// the close button's badge follows the same flag.
TEST_F(HintOffer, CloseShowsTheInterstitialAndItsBadgeOnlyWithTheRemoteFlag) {
  for (bool flag : {false, true}) {
    SCOPED_TRACE(flag ? "flag on" : "flag off");
    QuarnRemoteConfig::Inter_Hints_cls = flag;
    AdsFunctions::clearRequests();
    press("HUD/General/HintBtn");
    EXPECT_EQ(active("HUD/RandomTask/Panel/Cross/AdIcon"), false) << "buttons still hidden while typing";
    seconds(1.1);
    EXPECT_EQ(active("HUD/RandomTask/Panel/Cross/AdIcon"), flag);
    press("HUD/RandomTask/Panel/Cross");
    EXPECT_FALSE(active("HUD/RandomTask/Panel"));
    EXPECT_FALSE(mrec()->visible);
    EXPECT_EQ(requested("interstitial", "Inter_Hints_cls"), flag);
    EXPECT_FALSE(requested("rewarded", "Get_Hints_Rwd"));
    seconds(4.0);  // an interstitial, if any, runs its panel and closes
  }
}

TEST_F(HintOffer, WithoutAnObjectiveTheButtonOnlySaysSo) {
  ui()->End_SingleObjective();
  press("HUD/General/HintBtn");
  EXPECT_FALSE(active("HUD/RandomTask/Panel"));
  EXPECT_TRUE(AdsFunctions::requests().empty());
  seconds(1.2);
  EXPECT_EQ(text("HUD/InstantDialogue/Text"), "Don't have any objective...");
}

}  // namespace
