// The driver's ad queries on the hint offer's small scene with the ad stack: "viewer" picks what the
// simulated viewer does, "rewarded" acts on the rewarded ad on screen, "ads" shows the
// requests, the controller's record and the events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsRig.h"
#include "ads/HintScene.h"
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
    loadText(test::kHintScene);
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

// The outcome step: every reward and close of the rewarded ad lost from now on; the ad on
// screen is then counted as closed by the controller's watchdog, without a reward.
TEST_F(AdsQueries, TheOutcomeStepLosesTheRewardAndTheCloseFromThenOn) {
  auto lines = play(R"([
    {"query": "outcome", "format": "rewarded", "reward": "lost", "close": "lost"},
    {"tap": "HUD/General/HintBtn"},
    {"waitReal": 1.2},
    {"tap": "HUD/RandomTask/Panel/Done"},
    {"waitReal": 20},
    {"query": "ads", "last": 0},
    {"waitReal": 45},
    {"query": "ads", "last": 0}
  ])");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["formats"], Json::array({"rewarded"}));
  EXPECT_EQ(lines[0]["close"], "lost");
  auto decided = [](const Json& ads, const std::string& text) {
    for (const auto& r : ads["controller"])
      if (r["text"] == text) return true;
    return false;
  };
  EXPECT_TRUE(lines[1]["fullscreen"].is_null()) << "the ad itself has gone";
  EXPECT_FALSE(decided(lines[1], "rewarded watchdog: counted as closed"));
  EXPECT_TRUE(decided(lines[2], "rewarded watchdog: counted as closed"));
  EXPECT_TRUE(decided(lines[2], "skipped")) << "no reward came";
  EXPECT_FALSE(active("HUD/ObjectiveBar"));
}

// Loads that fail, the network switched off (loads fail with no network) and on again, and
// the app sent to the background and back (the resume asks for an app-open ad).
TEST_F(AdsQueries, LoadOutcomesTheNetworkAndTheAppState) {
  auto lines = play(R"([
    {"query": "network", "on": false},
    {"query": "outcome", "format": "interstitial", "load": "fail"},
    {"query": "app", "do": "background"},
    {"query": "app", "do": "foreground"},
    {"waitReal": 7},
    {"query": "network", "on": true},
    {"query": "screen"},
    {"query": "ads", "last": 0}
  ])");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0]["reachable"], false);
  EXPECT_EQ(lines[1]["load"], "fail");
  EXPECT_EQ(lines[2]["paused"], true);
  EXPECT_EQ(lines[3]["paused"], false);
  EXPECT_EQ(lines[4]["reachable"], true);
  EXPECT_GT(lines[5]["width"].get<int>(), 0);
  bool resumed = false, offline = false;
  for (const auto& r : lines[6]["controller"]) {
    resumed = resumed || r["text"] == "ShowAppLovinAppOpen AppOpenOnResume";
    offline = offline || r["text"].get<std::string>().find("NoNetwork") != std::string::npos;
  }
  EXPECT_TRUE(resumed);
  EXPECT_TRUE(offline) << "the reload after the app-open ad failed for want of a network: " << lines[6]["controller"].dump();
}

TEST_F(AdsQueries, BadViewerArgumentsFailTheRun) {
  for (const char* step : {R"({"query": "viewer"})", R"({"query": "viewer", "do": "sleep"})",
                           R"({"query": "outcome", "format": "popup"})", R"({"query": "outcome", "load": "maybe"})",
                           R"({"query": "outcome", "reward": "late", "seconds": -1})",
                           R"({"query": "app", "do": "sleep"})",
                           R"({"query": "network", "on": "off"})",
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

// Every query of the game and the ads package names the members it takes; any other is
// refused when the script loads, before it can set nothing in silence.
TEST_F(AdsQueries, AMemberNoQueryTakesIsRefusedAtLoad) {
  for (const char* query : {"task", "ads", "upload", "device", "country", "remote", "screen", "app", "outcome",
                            "network", "viewer", "rewarded"}) {
    eng::ScriptDriver driver(world);
    auto st = driver.load(std::string(R"([{"query": ")") + query + R"(", "sett": 3}])", "s.json");
    ASSERT_FALSE(st) << query;
    EXPECT_EQ(st.error(), std::string("s.json: step 1 (query ") + query + "): unknown key \"sett\" for query " + query);
  }
}

}  // namespace
