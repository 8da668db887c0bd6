// The game's timed ad break on a small scene of its own (the break's panel, its OK button
// with the ad icon, the countdown digit) and the simulated ad stack: 60 game seconds, 3-2-1,
// then the frozen panel with the "Timerad_mrec" MREC until OK; the cycle's end when no
// interstitial is ready, no gameplay runs or no controller exists; no breaks for an interval
// of 0 or less; a break that ends with its object leaves the game running.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdsRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsFunctions.h"
#include "game/GameTypes.h"
#include "game/ads/InGameAd.h"
#include "engine/core/TypeRegistry.h"

namespace {

using sdk::mediation::AdFormat;

struct Options {
  bool fill = true;        // the interstitial loads
  bool gameplay = true;    // the facade's isGamePlay
  bool controller = true;  // an ad object at all
  int interval = 60;       // gameplay_timer_ad
};

// The ad stack and the break's objects.
class BreakScene {
 public:
  explicit BreakScene(Options o = {}) {
    eng::Log::setStderr(false);
    Tamsel::registerGameTypes(eng::TypeRegistry::instance());
    rig.sdk().behaviour(AdFormat::Interstitial).fill = o.fill;
    if (o.controller) {
      rig.create();
      rig.facade()->isGamePlay = o.gameplay;
      world.runFor(3);  // the controller starts and its formats load
    }
    AdsFunctions::clearRequests();
    QuarnRemoteConfig::gameplay_timer_ad = o.interval;

    root = world.createObject("AdBreaks");
    root->setActive(false);
    breaks = root->addComponent<InGameAd>();
    panel = world.createObject("Panel", root);
    panel->setActive(false);
    button = world.createObject("OK", panel)->addComponent<eng::ui::Button>();
    icon = world.createObject("AdIcon", &button->gameObject());
    auto* digitObject = world.createObject("Digit", root);
    digitObject->setActive(false);
    digit = digitObject->addComponent<eng::ui::Text>();
    breaks->adBreakPanel = eng::Ref<eng::GameObject>(panel);
    breaks->ok = eng::Ref<eng::ui::Button>(button);
    breaks->timerAdCount = eng::Ref<eng::ui::Text>(digit);
    root->setActive(true);
  }
  ~BreakScene() { eng::Log::setStderr(true); }

  // Steps `s` seconds in frames of 50 ms; the frames the digit was on screen.
  int run(double s) {
    int shown = 0;
    for (int f = 0; f < static_cast<int>(s / 0.05 + 0.5); ++f) {
      world.runFor(0.05, 0.05);
      shown += digit->gameObject().activeSelf() ? 1 : 0;
    }
    return shown;
  }
  static int requested(const std::string& kind, const std::string& placement) {
    int n = 0;
    for (const auto& r : AdsFunctions::requests()) n += r.kind == kind && r.placement == placement;
    return n;
  }

  eng::World world;
  test::AdsRig rig{world};
  eng::LogCapture log;
  eng::GameObject* root = nullptr;
  InGameAd* breaks = nullptr;
  eng::GameObject* panel = nullptr;
  eng::GameObject* icon = nullptr;
  eng::ui::Button* button = nullptr;
  eng::ui::Text* digit = nullptr;
};

TEST(InGameAd, CountsDownAfterSixtySecondsThenHoldsTheGameUntilOk) {
  BreakScene s;
  EXPECT_EQ(s.run(59.9), 0);
  EXPECT_TRUE(s.icon->activeSelf());
  s.run(0.2);
  ASSERT_TRUE(s.digit->gameObject().activeSelf());
  EXPECT_EQ(s.digit->text, "3");
  EXPECT_LT(s.digit->gameObject().transform().localScale().x, 1.0f) << "the digit pops in";
  s.run(0.4);
  EXPECT_FLOAT_EQ(s.digit->gameObject().transform().localScale().x, 1.0f);
  s.run(1);
  EXPECT_EQ(s.digit->text, "2");
  s.run(2);
  EXPECT_FALSE(s.digit->gameObject().activeSelf());
  EXPECT_TRUE(s.panel->activeSelf());
  EXPECT_EQ(eng::Time::timeScale(), 0);
  EXPECT_EQ(BreakScene::requested("mrec", "Timerad_mrec"), 1);
  s.run(30);
  EXPECT_EQ(eng::Time::timeScale(), 0) << "no time-out";
  EXPECT_TRUE(s.panel->activeSelf());

  s.button->onClick.invoke();
  EXPECT_FALSE(s.panel->activeSelf());
  EXPECT_EQ(BreakScene::requested("interstitial", "gameplay_timer_ad"), 1);
  EXPECT_EQ(BreakScene::requested("hide_mrec", ""), 1);
  s.run(10);  // the interstitial's loading panel and the ad itself
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_GT(s.run(55), 0) << "the next interval began at OK";
}

TEST(InGameAd, APauseStopsTheCount) {
  BreakScene s;
  s.run(30);
  eng::Time::setTimeScale(0);
  EXPECT_EQ(s.run(100), 0);
  eng::Time::setTimeScale(1);
  EXPECT_EQ(s.run(29.9), 0);
  EXPECT_GT(s.run(0.3), 0);
}

// Without its gate the breaks end for the scene: the digit shows only in gameplay, no panel
// follows and no second countdown ever comes.
TEST(InGameAd, WithoutReadyInterstitialGameplayOrControllerTheBreaksEnd) {
  struct Case {
    const char* name;
    Options options;
    bool digitShown;
  };
  const Case cases[] = {
      {"no interstitial", {.fill = false}, true},
      {"a menu scene", {.gameplay = false}, false},
      {"no controller", {.controller = false}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BreakScene s(k.options);
    // No facade without a controller, so no gameplay and no digit either.
    EXPECT_EQ(s.run(64) > 0, k.digitShown);
    EXPECT_FALSE(s.panel->activeSelf());
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_EQ(s.log.count(" **** AdController not found (Req for Timer AD) **** "), k.options.controller ? 0 : 1);
    EXPECT_EQ(s.run(200), 0);
  }
}

TEST(InGameAd, AnIntervalOfZeroOrLessHidesTheIconAndStartsNoBreak) {
  for (int interval : {0, -5}) {
    SCOPED_TRACE(interval);
    BreakScene s({.interval = interval});
    EXPECT_EQ(s.run(200), 0);
    EXPECT_FALSE(s.icon->activeSelf());
    EXPECT_FALSE(s.panel->activeSelf());
  }
}

TEST(InGameAd, ABreakThatEndsWithItsObjectLeavesTheGameRunning) {
  BreakScene s;
  s.run(64);
  ASSERT_EQ(eng::Time::timeScale(), 0);
  s.world.destroy(s.root);
  // The scene's pointers died with the root: step the world itself, not run(), which reads the digit.
  s.world.runFor(0.1, 0.05);
  EXPECT_EQ(eng::Time::timeScale(), 1);
}

}  // namespace

namespace {

// The shipped prefab, instanced as the level instances it: its references reach its own
// panel, button and digit, and a break runs through it to OK.
TEST(InGameAd, TheShippedPrefabHoldsAWorkingBreak) {
  eng::Log::setStderr(false);
  Tamsel::registerGameTypes(eng::TypeRegistry::instance());
  eng::World world;
  test::AdsRig rig{world};
  rig.create();
  rig.facade()->isGamePlay = true;
  world.runFor(3);
  world.scenes().setSceneDirectory(std::string(TIPTOE_SOURCE_DIR) + "/scenes");
  auto id = world.scenes().loadFromText(R"({"objects": [{"name": "AdBreaks", "prefab": "prefabs/AdBreaks.json"}]})",
                                        "breaks.json");
  ASSERT_TRUE(id) << id.error();
  auto* breaks = world.findObjectOfType<InGameAd>();
  ASSERT_TRUE(breaks);
  ASSERT_TRUE(breaks->adBreakPanel.get() && breaks->ok.get() && breaks->timerAdCount.get());
  EXPECT_EQ(breaks->adBreakPanel.get(), world.findAny("AdBreaks/Panel"));
  world.runFor(64, 0.05);
  EXPECT_TRUE(breaks->adBreakPanel.get()->activeInHierarchy());
  EXPECT_EQ(eng::Time::timeScale(), 0);
  EXPECT_TRUE(world.findAny("AdBreaks/Panel/OK/AdIcon")->activeSelf());
  breaks->ok.get()->onClick.invoke();
  EXPECT_FALSE(breaks->adBreakPanel.get()->activeInHierarchy());
  world.runFor(10, 0.05);
  EXPECT_EQ(eng::Time::timeScale(), 1);
  eng::Log::setStderr(true);
}

}  // namespace
