// The HUD's panels and the punishment's ad offers on a small scene with the simulated ad
// stack: pause and the buttons that leave it, the two punishment buttons, the skip and
// fast-cleaning offers with their rewards, and the delayed lose and complete panels.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsRig.h"
#include "ads/remote/QuarnRemoteConfig.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsFunctions.h"
#include "game/hub/GameManager.h"
#include "game/hub/UI_Manager.h"
#include "hud/PanelsScene.h"
#include "support/GameplayFixture.h"
#include "support/HudJournal.h"

namespace {

using sdk::mediation::AdFormat;

class RulesHud : public test::Gameplay {
 protected:
  // The scene's own ad object starts the stack; the rig only installs the simulated SDKs.
  void SetUp() override {
    loadText(test::panelsScene());
    seconds(5.0);  // the ads have loaded and the first objective's pop-up has closed
    ASSERT_TRUE(AdController::instance && AdController::instance->IsRewardedAdAvailable());
    AdsFunctions::clearRequests();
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
  Tamsel::GameManager* gm() { return Tamsel::GameManager::instacne.get(); }
  eng::Vector3 kidAt() { return obj("Player")->transform().position(); }
  // Opens the offer behind `button`, lets its text type in and accepts it; the rewarded ad
  // is then on screen.
  void acceptOffer(const char* button) {
    press(button);
    seconds(1.1);
    press("HUD/RandomTask/Panel/Done");
    step(2);
    ASSERT_TRUE(rig.sdk().fullscreenOnScreen());
  }
  std::string popup() {
    seconds(1.1);
    return text("HUD/InstantDialogue/Text");
  }

  test::AdsRig rig{world};
};

TEST_F(RulesHud, TheGameManagerStartsTheGameplay) {
  ASSERT_NE(AdsFunctions::instance.get(), nullptr);
  EXPECT_TRUE(AdsFunctions::instance->isGamePlay) << "the timed ad breaks may run";
  EXPECT_FALSE(active("Cleaning/Spots")) << "no dirty spot outside a punishment";
  EXPECT_EQ(comp<eng::ui::Button>("HUD/General/SkipBtn")->onClick.runtimeListenerCount(), 1) << "bound to the offer";
}

TEST_F(RulesHud, TheLoserInterstitialComesWithThePunishmentOnlyWithItsFlag) {
  for (bool flag : {false, true}) {
    SCOPED_TRACE(flag ? "flag on" : "flag off");
    QuarnRemoteConfig::Inter_You_Loser_cls = flag;
    AdsFunctions::clearRequests();
    gm()->Punishment();
    EXPECT_EQ(requested("interstitial", "Inter_You_Loser_cls"), flag);
    gm()->total_cleanable = 0;
    gm()->ReduceCleanable();
    seconds(6.0);  // an interstitial, if any, runs and closes
  }
}

TEST_F(RulesHud, PauseStopsTimeAndEveryWayOutRestoresIt) {
  const char* ways[] = {"HUD/PausePanel/Resume", "HUD/PausePanel/Restart", "HUD/PausePanel/Home"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    SetUp();
    press("HUD/General/PauseBtn");
    EXPECT_TRUE(requested("mrec", "Pause_mrec"));
    EXPECT_FALSE(requested("interstitial", "Inter_Pause")) << "its flag is off";
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_TRUE(ui()->gamePause());
    EXPECT_TRUE(active("HUD/PausePanel"));
    press(way);
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(ui()->gamePause());
    step(2);  // a scene load happens at the end of the frame
  }
  EXPECT_EQ(world.scenes().activeScene()->name, "MainMenu") << "home loads the main menu";
}

TEST_F(RulesHud, ResumeHidesThePanelAndTheMrecAndRestartReloadsGamePlay) {
  press("HUD/General/PauseBtn");
  press("HUD/PausePanel/Resume");
  EXPECT_FALSE(active("HUD/PausePanel"));
  EXPECT_EQ(AdsFunctions::requests().back().kind, "hide_mrec");
  press("HUD/General/PauseBtn");
  press("HUD/PausePanel/Restart");
  step(2);
  EXPECT_EQ(world.scenes().activeScene()->name, "GamePlay");
}

TEST_F(RulesHud, WithItsFlagOnPauseShowsTheInterstitialAndTheBadge) {
  QuarnRemoteConfig::Inter_Pause = true;
  SetUp();  // the badge is set when the HUD starts
  EXPECT_TRUE(active("HUD/General/PauseBtn/AdBadge"));
  press("HUD/General/PauseBtn");
  EXPECT_TRUE(requested("interstitial", "Inter_Pause"));
  EXPECT_EQ(eng::Time::timeScale(), 0);
}

TEST_F(RulesHud, ThePunishmentButtonsFollowTheCleaningState) {
  EXPECT_FALSE(active("HUD/General/SkipBtn"));
  EXPECT_FALSE(active("HUD/General/FastBtn"));
  gm()->Punishment();
  step();
  EXPECT_TRUE(active("HUD/General/SkipBtn"));
  EXPECT_TRUE(active("HUD/General/FastBtn"));
  gm()->cleaningFast = true;
  step();
  EXPECT_TRUE(active("HUD/General/SkipBtn")) << "skipping is still on offer";
  EXPECT_FALSE(active("HUD/General/FastBtn"));
  gm()->total_cleanable = 0;
  gm()->ReduceCleanable();
  step();
  EXPECT_FALSE(active("HUD/General/SkipBtn"));
  EXPECT_FALSE(active("HUD/General/FastBtn"));
}

TEST_F(RulesHud, WithoutAGameManagerTheSkipButtonHidesAndTheFastOneStaysAsItIs) {
  gm()->Punishment();
  step();
  ui()->GM = nullptr;
  step();
  EXPECT_FALSE(active("HUD/General/SkipBtn"));
  EXPECT_TRUE(active("HUD/General/FastBtn"));
}

TEST_F(RulesHud, TheSkipRewardEndsThePunishmentAtOnce) {
  gm()->Punishment();
  step();
  acceptOffer("HUD/General/SkipBtn");
  EXPECT_TRUE(requested("mrec", "Skip_Punishment_mrec"));
  EXPECT_TRUE(requested("rewarded", "Skip_Punishment_Rwd"));
  EXPECT_TRUE(gm()->isCleaning) << "no reward while the ad is on screen";
  ASSERT_TRUE(rig.sdk().viewerWatchesToEnd());
  step(3);
  EXPECT_FALSE(gm()->isCleaning);
  EXPECT_LT(eng::distance(kidAt(), obj("SpawnPoint")->transform().position()), 0.05f) << "at the start point";
  for (const char* s : {"Cleaning/Spots/Spot0", "Cleaning/Spots/Spot1", "Cleaning/Spots/Spot2", "Cleaning/Spots/Rim"})
    EXPECT_FALSE(obj(s)->activeSelf()) << s;
}

TEST_F(RulesHud, ADeclinedOrLateSkipRewardChangesNothing) {
  // Declined: the punishment runs on.
  gm()->Punishment();
  step();
  acceptOffer("HUD/General/SkipBtn");
  ASSERT_TRUE(rig.sdk().viewerClosesEarly());
  step(3);
  EXPECT_TRUE(gm()->isCleaning);

  // Late: the punishment ends while the ad is on screen; the reward then comes.
  seconds(3.0);  // the rewarded ad reloads and its waiting period passes
  acceptOffer("HUD/General/SkipBtn");
  gm()->total_cleanable = 0;
  gm()->ReduceCleanable();
  ASSERT_FALSE(gm()->isCleaning);
  obj("Player")->transform().setPosition({3, 0.85f, 0});
  ASSERT_TRUE(rig.sdk().viewerWatchesToEnd());
  step(3);
  EXPECT_FALSE(gm()->isCleaning);
  EXPECT_LT(eng::distance(kidAt(), {3, 0.85f, 0}), 0.05f) << "not sent to the start a second time";

  // Later still: a new punishment has begun when the old offer's reward arrives.
  seconds(3.0);  // the rewarded ad reloads and its waiting period passes
  gm()->Punishment();
  step();
  acceptOffer("HUD/General/SkipBtn");
  gm()->total_cleanable = 0;
  gm()->ReduceCleanable();
  gm()->Punishment();
  ASSERT_TRUE(rig.sdk().viewerWatchesToEnd());
  step(3);
  EXPECT_TRUE(gm()->isCleaning) << "the reward of the first punishment does not end the second";
  EXPECT_EQ(gm()->total_cleanable, 3);
}

TEST_F(RulesHud, FastCleaningIsGrantedOnceAndAskedForTwiceSaysSo) {
  gm()->Punishment();
  step();
  seconds(1.5);  // the punishment's message has typed in
  acceptOffer("HUD/General/FastBtn");
  EXPECT_TRUE(requested("mrec", "Fast_Cleaning_Rwd_mrec"));
  EXPECT_EQ(text("HUD/RandomTask/Panel/Title"), "Fast Cleaning");
  ASSERT_TRUE(rig.sdk().viewerWatchesToEnd());
  step(3);
  EXPECT_TRUE(gm()->cleaningFast);
  gm()->SetFastCleaning();
  EXPECT_EQ(popup(), "Already have fast cleaning...");
  gm()->total_cleanable = 0;
  gm()->ReduceCleanable();
  EXPECT_FALSE(gm()->cleaningFast) << "cleared at the end";
}

TEST_F(RulesHud, ClosingTheSkipOfferShowsItsInterstitialOnlyWithItsFlag) {
  for (bool flag : {false, true}) {
    SCOPED_TRACE(flag ? "flag on" : "flag off");
    QuarnRemoteConfig::Inter_Skip_Punish_cls = flag;
    gm()->Punishment();
    step();
    AdsFunctions::clearRequests();
    press("HUD/General/SkipBtn");
    seconds(1.1);
    EXPECT_EQ(active("HUD/RandomTask/Panel/Cross/AdIcon"), flag);
    press("HUD/RandomTask/Panel/Cross");
    EXPECT_EQ(requested("interstitial", "Inter_Skip_Punish_cls"), flag);
    EXPECT_FALSE(requested("rewarded", "Skip_Punishment_Rwd"));
    EXPECT_TRUE(gm()->isCleaning);
    seconds(6.0);  // an interstitial, if any, runs and closes
  }
}

TEST_F(RulesHud, TheLoseAndCompletePanelsComeTwoRealSecondsLaterEvenWhilePaused) {
  test::HudJournal hud;
  hud.attach(ui());
  world.time().timeScale = 0;
  ui()->GameFail_Func();
  ui()->GameWin_Func();
  EXPECT_FALSE(active("HUD/General"));
  seconds(1.9);
  EXPECT_FALSE(active("HUD/LosePanel"));
  EXPECT_FALSE(active("HUD/CompletePanel"));
  EXPECT_FALSE(requested("mrec", "Escaped_mrec"));
  EXPECT_TRUE(hud.take().empty());
  seconds(0.2);
  EXPECT_TRUE(active("HUD/LosePanel"));
  EXPECT_TRUE(active("HUD/CompletePanel"));
  EXPECT_EQ(hud.take(), (std::vector<std::string>{"panel: lose", "panel: complete"})) << "each once, in the order asked";
  EXPECT_TRUE(requested("mrec", "Escaped_mrec"));
  press("HUD/LosePanel/Revive");
  EXPECT_FALSE(active("HUD/LosePanel"));
  EXPECT_TRUE(active("HUD/General")) << "play goes on with the HUD";
  EXPECT_EQ(eng::Time::timeScale(), 1);
}

}  // namespace
