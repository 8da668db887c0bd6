// The driver's ad queries on the GamePlay scene with the ad stack: "viewer" picks what the
// simulated viewer does, "ads" shows the requests, the controller's record and the events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsRig.h"
#include "engine/driver/ScriptDriver.h"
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

TEST_F(AdsQueries, BadViewerArgumentsFailTheRun) {
  for (const char* step : {R"({"query": "viewer"})", R"({"query": "viewer", "do": "sleep"})",
                           R"({"query": "viewer", "do": "finish", "format": "banner"})"}) {
    eng::DriverSettings settings;
    settings.output = [](const std::string&) {};
    eng::ScriptDriver driver(world, settings);
    ASSERT_TRUE(driver.load(std::string("[") + step + "]"));
    EXPECT_EQ(driver.run(), eng::DriveState::Failed) << step;
    EXPECT_EQ(driver.failure().exitStatus, 2) << step;
  }
}

}  // namespace
