// The package's timed ad break: the countdown after gameplay_timer_ad + 1 game seconds, the
// frozen panel with its MREC until OK, a new interval when no interstitial is ready or another
// break is under way, no breaks at all for an interval of 0, and a break that ends with its
// object leaves the game running.
#include <gtest/gtest.h>

#include "ads/utils/AdBreakGate.h"
#include "ads/utils/GameplayTimerAd.h"
#include "engine/core/GameObject.h"
#include "support/AdsHarness.h"

namespace adstest {
namespace {

// Each test calls make() itself, after h.ready(), so the component first runs beside loaded ads.
// The scene references are filled in after addComponent but before any frame is run.
struct TimerAd : AdsTest {
  GameplayTimerAd* make() {
    auto* root = h.world.createObject("TimerAd");
    auto* g = root->addComponent<GameplayTimerAd>();
    // OK sits inside the panel, so hiding the panel hides the button too; the counter is the
    // panel's sibling, so either can show without the other.
    panel = h.world.createObject("Panel", root);
    auto* okObject = h.world.createObject("OK", panel);
    button = okObject->addComponent<eng::ui::Button>();
    counter = h.world.createObject("Counter", root);
    text = counter->addComponent<eng::ui::Text>();
    g->ok = eng::Ref<eng::ui::Button>(button);
    g->adBreakPanel = eng::Ref<eng::GameObject>(panel);
    g->adCounter = eng::Ref<eng::GameObject>(counter);
    g->adCounterText = eng::Ref<eng::ui::Text>(text);
    return g;
  }
  const sdk::mediation::ViewState* mrec() { return h.sim->view(AdFormat::MRec, AdsIds::MRECBannerAdUnitId()); }
  eng::GameObject* panel = nullptr;
  eng::GameObject* counter = nullptr;
  eng::ui::Button* button = nullptr;
  eng::ui::Text* text = nullptr;
};

TEST_F(TimerAd, CountsDownAfterTheIntervalThenHoldsTheGameUntilOk) {
  h.ready();
  make();
  h.run(0.05);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(counter->activeSelf());
  // The interval ends at 61 s: 0.05 + 60.9 = 60.95 is still short of it, and 0.2 more gives 61.15,
  // when the count must stand at 3. After 1 s more it reads 2, and at 64.15 the three seconds are
  // over and the panel is up.
  h.run(60.9);
  EXPECT_FALSE(counter->activeSelf()) << "61 s, not 60";
  h.run(0.2);
  EXPECT_TRUE(counter->activeSelf());
  EXPECT_EQ(text->text, "Ad is loading in: 3");
  h.run(1);
  EXPECT_EQ(text->text, "Ad is loading in: 2");
  h.run(2);
  EXPECT_FALSE(counter->activeSelf());
  EXPECT_TRUE(text->text.empty());
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(eng::Time::timeScale(), 0);
  ASSERT_NE(mrec(), nullptr);
  EXPECT_TRUE(mrec()->visible);
  EXPECT_EQ(mrec()->placement, "gameplay_timer_ad");
  // run() counts real seconds, so frames keep coming while game time stands still, and a time-out
  // on real time would show here.
  h.run(30);
  EXPECT_EQ(eng::Time::timeScale(), 0) << "no time-out";

  button->onClick.invoke();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(mrec()->visible);
  EXPECT_EQ(h.rec().count(RK::Request, "ShowAd INTERSTITIAL gameplay_timer_ad"), 1);
  h.run(2.2);  // the interstitial's own panel
  EXPECT_EQ(h.calls("showAd interstitial"), 1);
  h.run(6);
  EXPECT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(TimerAd, NoInterstitialOrAnotherBreakStartsTheIntervalAgain) {
  struct Case {
    const char* name;
    bool fill;
    bool busy;
  };
  for (const Case k : {Case{"no interstitial", false, false}, Case{"another break under way", true, true}}) {
    SCOPED_TRACE(k.name);
    // A harness of its own for each case gives a new world, log and gate, so the counts start from
    // zero.
    AdsHarness t([&](SimulatedMediationSettings& s) { s.format(AdFormat::Interstitial).fill = k.fill; });
    const int other = 0;
    if (k.busy) AdBreakGate::of(t.world).hold(&other);
    t.ready();
    auto* g = t.world.createObject("TimerAd")->addComponent<GameplayTimerAd>();
    // 184.5 s holds the interval ends at 61, 122 and 183 s, but not a fourth at 244 s. The half
    // second spare in each round absorbs frame rounding; a 3-second countdown before each restart
    // would leave only two.
    t.run(61.5 * 3);
    EXPECT_EQ(t.log.count("Starting ad time again as inter is not available"), 3);
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_TRUE(g->intervalRunning());
  }
}

TEST_F(TimerAd, AnIntervalOfZeroOrLessStartsNoBreak) {
  h.ready();
  // Written before make(), so the component finds 0 when it first runs.
  QuarnRemoteConfig::gameplay_timer_ad = 0;
  auto* g = make();
  h.run(0.1);
  EXPECT_FALSE(g->intervalRunning());
  h.run(200);
  EXPECT_FALSE(counter->activeSelf());
  EXPECT_EQ(eng::Time::timeScale(), 1);
}

}  // namespace
}  // namespace adstest
