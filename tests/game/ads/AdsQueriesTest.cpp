// The driver's ad queries on the GamePlay scene with the ad stack: "viewer" picks what the
// simulated viewer does, "rewarded" acts on the rewarded ad on screen, "ads" shows the
// requests, the controller's record and the events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsRig.h"
#include "engine/driver/ScriptDriver.h"
#include "game/ads/AdsFunctions.h"
#include "game/ads/AdsQueries.h"
#include "support/GameplayFixture.h"

namespace {

using eng::Json;

class AdsQueries : public test::Gameplay {
 protected:
  void SetUp() override {
    registerAdsQueries();
    load();
    rig.create();
    seconds(10.0);
    AdsFunctions::clearRequests();  // the start-up's own MREC hides
  }
  // Plays `script` and returns its answer lines.
  std::vector<Json> play(const std::string& script) {
    eng::DriverSettings settings;
    std::vector<Json> lines;
    settings.output = [&](const std::string& line) { lines.push_back(Json::parse(line)); };
    eng::ScriptDriver driver(world, settings);
    auto st = driver.load(script);
    EXPECT_TRUE(st) << st.error();
    EXPECT_EQ(driver.run(), eng::DriveState::Finished) << driver.failure().message;
    return lines;
  }

  test::AdsRig rig{world};
};

TEST_F(AdsQueries, TheViewerClosesEarlyAndTheAdsQueryShowsTheWholeRoad) {
  auto lines = play(R"([
    {"query": "viewer", "do": "close_early", "format": "rewarded"},
    {"tap": "HUD/General/HintBtn"},
    {"waitReal": 1.2},
    {"tap": "HUD/RandomTask/Panel/Done"},
    {"waitReal": 6},
    {"query": "ads", "last": 0}
  ])");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["viewer"], "close_early");
  EXPECT_EQ(lines[0]["formats"], Json::array({"rewarded"}));

  const Json& ads = lines[1];
  std::vector<std::string> requests;
  for (const auto& r : ads["requests"]) requests.push_back(r["kind"].get<std::string>() + " " + r["placement"].get<std::string>());
  EXPECT_EQ(requests, (std::vector<std::string>{"mrec Hint_mrec", "hide_mrec ", "rewarded Get_Hints_Rwd"}));
  EXPECT_FALSE(ads["controller"].empty()) << "the controller's record comes along";
  EXPECT_TRUE(ads["sendAnalytics"].get<bool>());
  EXPECT_TRUE(ads["fullscreen"].is_null()) << "closed again";
  bool rewardedReport = false;
  for (const auto& e : ads["analytics"])
    if (e["name"] == "ad_impression") rewardedReport = true;
  EXPECT_TRUE(rewardedReport) << ads["analytics"].dump();
  EXPECT_FALSE(active("HUD/ObjectiveBar")) << "closed early: no hint";
}

TEST_F(AdsQueries, TheRewardedStepCompletesOrDeclinesTheAdOnScreen) {
  struct Case {
    const char* verb;
    bool hint;  // the reward shows the objective bar again
  };
  for (const Case& c : {Case{"complete", true}, Case{"decline", false}}) {
    SCOPED_TRACE(c.verb);
    seconds(6.0);  // any hint from the case before has ended and the next ad has loaded
    auto lines = play(std::string(R"([
      {"tap": "HUD/General/HintBtn"},
      {"waitReal": 1.2},
      {"tap": "HUD/RandomTask/Panel/Done"},
      {"waitReal": 0.5},
      {"query": "rewarded", "do": ")") + c.verb + R"("},
      {"waitReal": 0.2},
      {"query": "ads"}
    ])");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["did"], c.verb);
    EXPECT_EQ(lines[0]["placement"], "Get_Hints_Rwd");
    EXPECT_TRUE(lines[1]["fullscreen"].is_null()) << "closed at once, long before its 15 s";
    EXPECT_EQ(active("HUD/ObjectiveBar"), c.hint);
  }
}

TEST_F(AdsQueries, BadViewerArgumentsFailTheRun) {
  for (const char* step : {R"({"query": "viewer"})", R"({"query": "viewer", "do": "sleep"})",
                           R"({"query": "viewer", "do": "finish", "format": "banner"})",
                           R"({"query": "rewarded", "do": "skip"})", R"({"query": "rewarded", "do": "complete"})"}) {
    eng::DriverSettings settings;
    settings.output = [](const std::string&) {};
    eng::ScriptDriver driver(world, settings);
    ASSERT_TRUE(driver.load(std::string("[") + step + "]"));
    EXPECT_EQ(driver.run(), eng::DriveState::Failed) << step;
    EXPECT_EQ(driver.failure().exitStatus, 2) << step;
  }
}

}  // namespace
