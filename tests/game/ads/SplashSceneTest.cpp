// The splash, the first scene of the build: it holds the ad stack, starts it, shows the
// start-up app-open ad on the overlay, and once its minimum time is up hands over to the main
// menu, and the menu to GamePlay, with the controller, the analytics manager, the facade and
// the overlay kept and still serving ads.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdsRig.h"
#include "ads/device/GarbageMemoryManager.h"
#include "ads/overlay/QuarnAdOverlay.h"
#include "engine/core/SceneManager.h"
#include "engine/driver/ScriptDriver.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/tools/ToolBoot.h"
#include "sdk/direct/DirectAdSdk.h"
#include "support/GameplayFixture.h"

namespace {

class SplashScene : public test::Gameplay {
 protected:
  std::string active() { return world.scenes().activeScene() ? world.scenes().activeScene()->name : ""; }
  // A second launch (no privacy panel, no first-play chain): the splash, then play and the
  // free mode in the menu.
  void loadAsReturningPlayer() {
    eng::Prefs::SetInt("First_Init_PrivacyFunc", 1);
    eng::Prefs::SetInt("Once_FirstPlay", 5);
    load("Splash");
  }
  void playFreeMode() {
    ASSERT_EQ(active(), "MainMenu");
    comp<eng::ui::Button>("Menu/MainPage/PlayBtn")->click();
    seconds(3.1);
    comp<eng::ui::Button>("Menu/ModeSelection/Mode0")->click();
    seconds(3.1);
  }
  bool adOnScreen() {
    auto* o = QuarnAdOverlay::instanceIn(world);
    return o && o->fullscreenPanel()->activeInHierarchy();
  }

  test::AdsRig rig{world};
};

TEST_F(SplashScene, StartsTheAdStackAndHandsOverWithTheStackKept) {
  loadAsReturningPlayer();
  ASSERT_EQ(world.scenes().activeScene()->buildIndex, 0) << "the start-up scene comes first in the build";
  AdController* controller = AdController::instance.get();
  QuarnAnalysisManager* analytics = QuarnAnalysisManager::Instance.get();
  AdsFunctions* facade = AdsFunctions::instance.get();
  QuarnAdOverlay* overlay = QuarnAdOverlay::instanceIn(world);
  ASSERT_TRUE(controller && analytics && facade && overlay);

  seconds(2.5);
  EXPECT_EQ(active(), "Splash");
  EXPECT_TRUE(controller->isSdkInitialized);
  EXPECT_TRUE(adOnScreen()) << "the app-open ad of the start-up scene";
  EXPECT_EQ(rig.sdk().fullscreenPlacement(), "AppOpenFirstTime");

  seconds(7.6);
  EXPECT_EQ(active(), "MainMenu") << "after the splash's 10 s";
  EXPECT_EQ(world.findAny("Splash"), nullptr) << "the splash's own objects are gone";
  EXPECT_EQ(AdController::instance.get(), controller);
  playFreeMode();
  EXPECT_EQ(active(), "GamePlay");
  EXPECT_NE(Tamsel::GameManager::instacne.get(), nullptr) << "the hub is up";
  EXPECT_EQ(AdController::instance.get(), controller);
  EXPECT_EQ(QuarnAnalysisManager::Instance.get(), analytics);
  EXPECT_EQ(AdsFunctions::instance.get(), facade);
  EXPECT_EQ(QuarnAdOverlay::instanceIn(world), overlay);
  EXPECT_NE(world.findObjectOfType<GarbageMemoryManager>(), nullptr) << "the memory collector watches the whole run";
  EXPECT_FALSE(adOnScreen()) << "the app-open ad ended on the splash";
  // The start-up banner: once the remote settings are in (offline here: the defaults), the
  // direct ad SDK starts and, outside Russia, requests its bottom banner; the start-up
  // banner's show came while the SDK was still starting, so it is loaded but stays hidden.
  auto* direct = sdk::direct::SimulatedDirectAdSdk::find(world);
  ASSERT_NE(direct, nullptr);
  ASSERT_EQ(direct->views().size(), 1u);
  EXPECT_TRUE(direct->views()[0]->loaded);
  EXPECT_FALSE(direct->views()[0]->visible);
  EXPECT_EQ(direct->views()[0]->position, sdk::direct::AdPosition::Bottom);

  seconds(2);
  auto* objective = comp<eng::ui::Text>("HUD/ObjectiveBar/Text");
  ASSERT_NE(objective, nullptr);
  EXPECT_EQ(objective->displayText(), "Dad is watching TV. Switch on the kitchen exhaust to make him come looking")
      << "the house runs";

  int rewards = 0;
  AdsFunctions::ShowRewarded_Ad("Get_Hints_Rwd", [&] { ++rewards; });
  step(1);
  EXPECT_TRUE(adOnScreen()) << "the kept stack serves the game";
  seconds(rig.sdk().behaviour(sdk::mediation::AdFormat::Rewarded).adDuration);
  EXPECT_EQ(rewards, 1);
}

// The shipped stack's settings as a player in Russia meets them: the mediation banner that the
// menu asks for sits at the bottom of the screen, and the revenue of the start-up app-open ad
// reaches the analytics queue as "ad_impression" (and no "Ads_Analysis" is queued).
TEST_F(SplashScene, TheShippedStackReportsRevenueAndKeepsTheBannerAtTheBottom) {
  CountryChecker::russiaCountry = true;
  loadAsReturningPlayer();
  seconds(10.2);
  ASSERT_EQ(active(), "MainMenu");
  step(1);
  const auto* banner = rig.sdk().view(sdk::mediation::AdFormat::Banner, AdsIds::BannerAdUnitId());
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->visible);
  EXPECT_EQ(banner->anchor, sdk::mediation::ViewAnchor::BottomCenter);

  auto events = rig.queue().readAll();
  ASSERT_TRUE(events) << events.error();
  std::vector<std::string> names;
  for (const auto& e : *events) names.push_back(e.event.name);
  EXPECT_GE(std::count(names.begin(), names.end(), "ad_impression"), 1) << ::testing::PrintToString(names);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Ads_Analysis"), 0) << ::testing::PrintToString(names);
}

// A run that loses three callbacks in ten: the hint offer played three times may lose a
// rewarded ad's close, and the offer still works once the watchdog time has passed.
TEST_F(SplashScene, TheHintOfferWorksAgainAfterLostCallbacks) {
  rig.sdk().settings().faults = {3, 0.3, 0, 0};
  loadAsReturningPlayer();
  seconds(10.2);
  playFreeMode();
  ASSERT_EQ(active(), "GamePlay");
  auto press = [&](const char* path) {
    auto* b = comp<eng::ui::Button>(path);
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->gameObject().activeInHierarchy()) << path << " is not on screen";
    b->onClick.invoke();
  };
  auto offer = [&] {
    press("HUD/General/HintBtn");
    seconds(1.2);
    press("HUD/RandomTask/Panel/Done");
  };
  // The timed ad break a minute into play: the player taps its OK and sits through the
  // interstitial that follows.
  int breaks = 0;
  auto answerBreak = [&] {
    if (!Gameplay::active("AdBreaks/Panel")) return;
    ++breaks;
    press("AdBreaks/Panel/OK");
    seconds(7);
  };
  for (int i = 0; i < 3; ++i) {
    offer();
    seconds(17);
    if (rig.sdk().fullscreenOnScreen()) seconds(20);
    if (!Gameplay::active("HUD/General/HintBtn")) seconds(5.5);  // a hint that did show
    answerBreak();
  }
  rig.sdk().settings().faults = {3, 0, 0, 0};
  seconds(AdController::kFullscreenWatchdogSeconds);
  answerBreak();
  EXPECT_GE(breaks, 1) << "the house's timed break came and was answered";
  offer();
  step(2);
  ASSERT_TRUE(rig.sdk().fullscreenOnScreen()) << "the offer shows its rewarded ad again";
  seconds(15.5);
  EXPECT_TRUE(Gameplay::active("HUD/ObjectiveBar")) << "and the hint it pays for";
}

// One script from the splash through the menu, at frames of 2 ms, 20 ms and 200 ms: the ads follow the
// world's frames, not the host's clock, so every answer is the same, and the hint paid for
// shows once the rewarded ad has closed.
TEST(SplashScenePacing, OneScriptGivesTheSameAnswersAtAnyFramePacing) {
  const char* script = R"([
    {"wait": 11},
    {"tap": "MainMenu:Menu/MainPage/PlayBtn"},
    {"waitReal": 3.2},
    {"tap": "MainMenu:Menu/ModeSelection/Mode0"},
    {"wait": 15.8},
    {"tap": "GamePlay:HUD/General/HintBtn"},
    {"waitReal": 1.2},
    {"tap": "GamePlay:HUD/RandomTask/Panel/Done"},
    {"waitReal": 0.4},
    {"query": "widget", "path": "GamePlay:HUD/General/HintBtn", "label": "during the ad"},
    {"waitReal": 15.4},
    {"query": "widget", "path": "GamePlay:HUD/ObjectiveBar", "label": "after the ad"},
    {"query": "widget", "path": "GamePlay:HUD/General/HintBtn", "label": "after the ad"},
    {"waitReal": 6},
    {"query": "widget", "path": "GamePlay:HUD/ObjectiveBar", "label": "hint over"}
  ])";
  auto play = [&](double frameSeconds) {
    SCOPED_TRACE("frames of " + std::to_string(frameSeconds) + " s");
    auto previous = eng::Prefs::install(eng::makeMemoryStore());
    eng::Prefs::SetInt("First_Init_PrivacyFunc", 1);  // a returning player: straight to the menu
    eng::Prefs::SetInt("Once_FirstPlay", 5);
    std::vector<std::string> lines;
    {
      eng::World world;
      EXPECT_TRUE(Tamsel::tools::bootWorld(world, {TIPTOE_SOURCE_DIR "/scenes", nullptr}));
      test::AdsRig rig(world);
      AdController::configure(world, {nullptr, "test-device"});  // the controller's own clock
      EXPECT_TRUE(world.scenes().loadNow("Splash"));
      eng::DriverSettings settings;
      settings.frameSeconds = frameSeconds;
      settings.output = [&](const std::string& line) { lines.push_back(line); };
      eng::ScriptDriver driver(world, settings);
      EXPECT_TRUE(driver.load(script));
      EXPECT_EQ(driver.run(), eng::DriveState::Finished) << driver.failure().message;
    }
    eng::Prefs::install(std::move(previous));
    return lines;
  };
  const auto base = play(0.02);
  ASSERT_EQ(base.size(), 4u);
  EXPECT_NE(base[1].find(R"("active":true)"), std::string::npos) << "the hint shows after the ad: " << base[1];
  EXPECT_NE(base[2].find(R"("active":false)"), std::string::npos) << base[2];
  EXPECT_NE(base[3].find(R"("active":false)"), std::string::npos) << base[3];
  EXPECT_EQ(play(0.2), base);
  EXPECT_EQ(play(0.002), base);
}

}  // namespace
