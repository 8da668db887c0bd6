// The splash's progress arithmetic and its hold on the next scene, and the loading panel's
// rounding, restart and MREC. Each scene test builds its own small splash from a string.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/ui/Slider.h"
#include "game/ads/AdsFunctions.h"
#include "game/menu/Loading.h"
#include "game/menu/Splash.h"
#include "support/GameplayFixture.h"

namespace {

using Tamsel::Loading;
using Tamsel::Splash;

// Checks the splash and the loading panel twice over: first their static arithmetic on plain
// values, then the same figures in the widgets of small scenes as game time is advanced. The
// splash fills by the smaller of its load share and time share, and gives way to the next scene
// when both are full. The loading panel fills by time alone, rounds where the splash truncates,
// and asks for an ad at each showing. Its requests go to a static log, which that fixture clears
// before and after each test.
struct PercentCase {
  const char* name;
  float progress;
  const char* label;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure;
// without it the struct would appear as raw bytes.
void PrintTo(const PercentCase& c, std::ostream* os) { *os << c.name; }

class SplashPercent : public ::testing::TestWithParam<PercentCase> {};

// Rounding would turn 0.4999 into 50% and 0.9999 into 100%; truncating keeps 100% for a bar that
// is really full.
TEST_P(SplashPercent, Truncates) { EXPECT_EQ(Splash::percentLabel(GetParam().progress), GetParam().label); }

// The lambda names each test after its case. GoogleTest needs these names to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Labels, SplashPercent,
                         ::testing::Values(PercentCase{"Zero", 0.0f, "0%"}, PercentCase{"JustBelowHalf", 0.4999f, "49%"},
                                           PercentCase{"Half", 0.5f, "50%"}, PercentCase{"JustBelowOne", 0.99f, "99%"},
                                           PercentCase{"AlmostOne", 0.9999f, "99%"}, PercentCase{"One", 1.0f, "100%"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(SplashDialogue, EachLineCoversASeventhAndOneIsTheLast) {
  const int n = static_cast<int>(Splash::dialogues.size());
  // The boundaries below are written in sevenths, so they hold only for seven lines; a changed
  // list stops the test here.
  ASSERT_EQ(n, 7);
  EXPECT_EQ(Splash::dialogueIndex(0.0f, n), 0);
  // A seventh has no exact float value, so the checks stand 0.0001 to either side of each boundary
  // instead of on it.
  EXPECT_EQ(Splash::dialogueIndex(1.0f / 7 - 1e-4f, n), 0);
  EXPECT_EQ(Splash::dialogueIndex(1.0f / 7 + 1e-4f, n), 1);
  EXPECT_EQ(Splash::dialogueIndex(6.0f / 7 - 1e-4f, n), 5);
  EXPECT_EQ(Splash::dialogueIndex(6.0f / 7 + 1e-4f, n), 6);
  EXPECT_EQ(Splash::dialogueIndex(1.0f, n), 6) << "progress 1 is the last line, not one past it";
  // Out-of-range progress is held to the ends: 1.5 x 7 would give 10, and -0.2 lies below the
  // first line.
  EXPECT_EQ(Splash::dialogueIndex(1.5f, n), 6);
  EXPECT_EQ(Splash::dialogueIndex(-0.2f, n), 0);
  EXPECT_EQ(Splash::dialogues[6], "Almost there, launching the experience shortly...");
}

TEST(SplashProgress, IsTheSmallerOfTheLoadAndTimeShares) {
  // The load share is the load over 0.9 and the time share is seconds over the minimum: here 1 and
  // 0.5. On the next line they are 0.5 and 2, so the load decides.
  EXPECT_FLOAT_EQ(Splash::combinedProgress(0.9f, 5, 10), 0.5f) << "an instant load follows the clock";
  EXPECT_FLOAT_EQ(Splash::combinedProgress(0.45f, 20, 10), 0.5f) << "a stalled load holds the bar past minLoadTime";
  EXPECT_LT(Splash::combinedProgress(0.8999f, 100, 10), 1.0f) << "never full before the load reports 0.9";
  EXPECT_FLOAT_EQ(Splash::combinedProgress(0.9f, 10, 10), 1.0f);
  // Both shares pass 1 here, 1.11 and 1.2, and the result is still capped at 1.
  EXPECT_FLOAT_EQ(Splash::combinedProgress(1.0f, 12, 10), 1.0f);
  // With no minimum, a plain division would be 0 / 0, which is not a number, so the time share has
  // to count as full.
  EXPECT_FLOAT_EQ(Splash::combinedProgress(0.9f, 0, 0), 1.0f) << "no minimum: no wait";
}

struct RoundCase {
  const char* name;
  double value;
  long rounded;
};

void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }

class HalfToEven : public ::testing::TestWithParam<RoundCase> {};

// A tie goes to the even neighbour: 12.5 gives 12 and 13.5 gives 14, whereas std::round would give
// 13 and 14. Other values go to the nearest whole number.
TEST_P(HalfToEven, Rounds) { EXPECT_EQ(Loading::roundHalfToEven(GetParam().value), GetParam().rounded); }

INSTANTIATE_TEST_SUITE_P(Values, HalfToEven,
                         ::testing::Values(RoundCase{"HalfDown", 12.5, 12}, RoundCase{"HalfUp", 13.5, 14},
                                           RoundCase{"ZeroHalf", 0.5, 0}, RoundCase{"OneHalf", 1.5, 2},
                                           RoundCase{"BelowHalf", 12.49, 12}, RoundCase{"AboveHalf", 12.51, 13},
                                           RoundCase{"Whole", 100.0, 100}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(LoadingPercent, RoundsTheShareOfTheLoadingTime) {
  EXPECT_EQ(Loading::percentLabel(0.375f, 3), "12%") << "12.5 rounds to even";
  EXPECT_EQ(Loading::percentLabel(0.405f, 3), "14%") << "13.5 rounds to even";
  EXPECT_EQ(Loading::percentLabel(1.5f, 3), "50%");
  EXPECT_EQ(Loading::percentLabel(3.0f, 3), "100%");
}

class SplashFlow : public test::Gameplay {
 protected:
  // A splash over `target` (a scene file path), with its three widgets.
  void loadSplash(float minLoadTime = 10) {
    // The source folder macro has to be a string literal, since it is joined to the raw strings
    // around it at compile time. Each widget field names an object's path, then a colon and the
    // component type.
    const std::string json = R"({"objects": [
      {"name": "Splash", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
        {"type": "Splash", "fields": {"slider": "Splash/Bar:Slider", "dialogueText": "Splash/Status:Text",
          "percentageText": "Splash/Percent:Text", "sceneName": ")" TIPTOE_SOURCE_DIR R"(/scenes/Sample.json",
          "minLoadTime": )" + std::to_string(minLoadTime) + R"(}}],
       "children": [
        {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
        {"name": "Status", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Percent", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})";
    auto r = world.scenes().loadFromText(json, "SplashTest.json", eng::LoadSceneMode::Single);
    ASSERT_TRUE(r) << r.error();
  }
  // Gives an empty name when no scene is active, so a comparison fails instead of crashing. It
  // also hides the inherited active(path) within this fixture.
  std::string active() { return world.scenes().activeScene() ? world.scenes().activeScene()->name : ""; }
};

TEST_F(SplashFlow, AnInstantLoadStillWaitsOutTheMinimumWithTheBarOnTheClock) {
  loadSplash();
  EXPECT_EQ(text("Splash/Status"), Splash::dialogues[0]) << "the first line from creation";
  seconds(5);
  EXPECT_NEAR(comp<eng::ui::Slider>("Splash/Bar")->value(), 0.5f, 0.01f);
  EXPECT_EQ(text("Splash/Status"), Splash::dialogues[3]);
  seconds(4.9);
  EXPECT_EQ(active(), "SplashTest") << "the load is ready but the gate stays shut";
  EXPECT_EQ(text("Splash/Percent"), "99%");
  seconds(0.2);
  EXPECT_EQ(active(), "Sample");
  EXPECT_EQ(world.findAny("Splash"), nullptr);
}

TEST_F(SplashFlow, TheStatusLineIsWrittenOnlyWhenItChanges) {
  loadSplash();
  // Lets the splash write its first line before the mark replaces it; otherwise a late first write
  // could pass for a rewrite.
  step(2);
  auto* status = comp<eng::ui::Text>("Splash/Status");
  status->setText("mark");
  seconds(1.0);
  EXPECT_EQ(status->text, "mark") << "still line 0 at 1 s: not rewritten";
  seconds(0.5);
  EXPECT_EQ(status->text, Splash::dialogues[1]) << "line 1 from 1.43 s";
}

class LoadingPanel : public test::Gameplay {
 protected:
  // The panel starts inactive, so the test decides when its first showing, and with it the first
  // ad request, happens.
  void SetUp() override {
    AdsFunctions::clearRequests();
    auto r = world.scenes().loadFromText(R"({"objects": [
      {"name": "Loading", "active": false, "components": [{"type": "RectTransform"},
        {"type": "Loading", "fields": {"slider": "Loading/Bar:Slider", "percentage": "Loading/Percent:Text"}}],
       "children": [
        {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
        {"name": "Percent", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})",
                                         "LoadingTest.json");
    ASSERT_TRUE(r) << r.error();
  }
  void TearDown() override { AdsFunctions::clearRequests(); }
  // Flattens each request to its kind and placement, or to the kind alone when there is no
  // placement, so that order and count can be compared at once.
  std::vector<std::string> requests() {
    std::vector<std::string> out;
    for (const auto& q : AdsFunctions::requests()) out.push_back(q.kind + (q.placement.empty() ? "" : " " + q.placement));
    return out;
  }
};

TEST_F(LoadingPanel, FillsOverTheLoadingTimeAndRestartsWithItsMrecEachTime) {
  auto* panel = obj("Loading");
  auto* bar = comp<eng::ui::Slider>("Loading/Bar");
  panel->setActive(true);
  seconds(1.5);
  EXPECT_NEAR(bar->value(), 0.5f, 0.01f);
  // Brings the total to 3.5 s, past the 3 s loading time, to show that the bar stops at full.
  seconds(2);
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
  EXPECT_EQ(text("Loading/Percent"), "100%");
  panel->setActive(false);
  // No time passes between hiding and showing, so the empty bar read next comes from the
  // activation itself.
  panel->setActive(true);
  EXPECT_LT(bar->value(), 0.01f) << "a new showing starts from empty";
  EXPECT_EQ(requests(), (std::vector<std::string>{"mrec Loading_mrec", "hide_mrec", "mrec Loading_mrec"}));
}

}  // namespace
