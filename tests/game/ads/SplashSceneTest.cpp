// The splash, the first scene of the build: it holds the ad stack, starts it, shows the
// start-up app-open ad on the overlay, and once its minimum time is up hands over to the main
// menu, and the menu to GamePlay, with the controller, the analytics manager, the facade and
// the overlay kept and still serving ads.
#include <gtest/gtest.h>

#include "ads/AdsRig.h"
#include "ads/overlay/QuarnAdOverlay.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/GameplayFixture.h"

namespace {

class SplashScene : public test::Gameplay {
 protected:
  SplashScene() { QuarnAdOverlay::instance.reset(); }
  ~SplashScene() override { QuarnAdOverlay::instance.reset(); }

  std::string active() { return world.scenes().activeScene() ? world.scenes().activeScene()->name : ""; }
  bool adOnScreen() {
    auto* o = QuarnAdOverlay::instance.get();
    return o && o->fullscreenPanel()->activeInHierarchy();
  }

  test::AdsRig rig{world};
};

TEST_F(SplashScene, StartsTheAdStackAndHandsOverWithTheStackKept) {
  load("Splash");
  ASSERT_EQ(world.scenes().activeScene()->buildIndex, 0) << "the start-up scene comes first in the build";
  AdController* controller = AdController::instance.get();
  QuarnAnalysisManager* analytics = QuarnAnalysisManager::Instance.get();
  AdsFunctions* facade = AdsFunctions::instance.get();
  QuarnAdOverlay* overlay = QuarnAdOverlay::instance.get();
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
  seconds(3.1);
  EXPECT_EQ(active(), "GamePlay");
  EXPECT_NE(Tamsel::GameManager::instacne.get(), nullptr) << "the hub is up";
  EXPECT_EQ(AdController::instance.get(), controller);
  EXPECT_EQ(QuarnAnalysisManager::Instance.get(), analytics);
  EXPECT_EQ(AdsFunctions::instance.get(), facade);
  EXPECT_EQ(QuarnAdOverlay::instance.get(), overlay);
  EXPECT_FALSE(adOnScreen()) << "the app-open ad ended on the splash";

  seconds(2);
  auto* objective = comp<eng::ui::Text>("HUD/ObjectiveBar/Text");
  ASSERT_NE(objective, nullptr);
  EXPECT_EQ(objective->displayText(), "Sneak into the kitchen") << "the game runs";

  int rewards = 0;
  AdsFunctions::ShowRewarded_Ad("Get_Hints_Rwd", [&] { ++rewards; });
  step(1);
  EXPECT_TRUE(adOnScreen()) << "the kept stack serves the game";
  seconds(rig.sdk().behaviour(sdk::mediation::AdFormat::Rewarded).adDuration);
  EXPECT_EQ(rewards, 1);
}

// A run that loses three callbacks in ten: the hint offer played three times may lose a
// rewarded ad's close, and the offer still works once the watchdog time has passed.
TEST_F(SplashScene, TheHintOfferWorksAgainAfterLostCallbacks) {
  rig.sdk().settings().faults = {3, 0.3, 0, 0};
  load("Splash");
  seconds(14);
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
  for (int i = 0; i < 3; ++i) {
    offer();
    seconds(17);
    if (rig.sdk().fullscreenOnScreen()) seconds(20);
    if (!Gameplay::active("HUD/General/HintBtn")) seconds(5.5);  // a hint that did show
  }
  rig.sdk().settings().faults = {3, 0, 0, 0};
  seconds(AdController::kFullscreenWatchdogSeconds);
  offer();
  step(2);
  ASSERT_TRUE(rig.sdk().fullscreenOnScreen()) << "the offer shows its rewarded ad again";
  seconds(15.5);
  EXPECT_TRUE(Gameplay::active("HUD/ObjectiveBar")) << "and the hint it pays for";
}

}  // namespace
