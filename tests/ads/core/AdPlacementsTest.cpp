// The placement catalogue: the shipped file loads, every placement the controller passes is
// in it, its flags are the remote flags, and a file that breaks the format is refused.
#include <gtest/gtest.h>

#include <fstream>

#include "ads/core/AdPlacements.h"
#include "engine/core/SceneManager.h"
#include "support/AdsHarness.h"

namespace adstest {
namespace {

// The file is parsed anew on each call, so a caller may edit the result without touching another
// case's copy.
nlohmann::json shippedJson() {
  std::ifstream in(kDataDir + "/placements.json");
  return nlohmann::json::parse(in);
}

TEST(AdPlacements, TheShippedCatalogueLoadsWithEveryFormat) {
  const auto& c = ads::AdPlacements::shipped();
  ASSERT_FALSE(c.empty());
  EXPECT_EQ(c.ofFormat(AdFormat::Interstitial).size(), 13u);
  EXPECT_EQ(c.ofFormat(AdFormat::Rewarded).size(), 10u);
  EXPECT_EQ(c.ofFormat(AdFormat::MRec).size(), 16u);
  EXPECT_TRUE(c.contains("BannerOnStart", AdFormat::Banner));
  EXPECT_TRUE(c.contains("gameplay_timer_ad", AdFormat::Interstitial));
  // A name is unique only within its format. The same name may stand under two formats, so a
  // lookup needs both.
  EXPECT_TRUE(c.contains("gameplay_timer_ad", AdFormat::MRec));
  EXPECT_FALSE(c.contains("Get_Hints_Rwd", AdFormat::Interstitial));
}

// Every button placement is switched by a remote bool whose name it shares. The timer placement is
// the exception: it is governed by a remote interval and is skipped before the flag check.
TEST(AdPlacements, EveryInterstitialFlagIsTheRemoteFlagOfItsButton) {
  for (const ads::Placement* p : ads::AdPlacements::shipped().ofFormat(AdFormat::Interstitial)) {
    if (p->name == "gameplay_timer_ad") {
      EXPECT_EQ(p->interval, "gameplay_timer_ad");
      continue;
    }
    ASSERT_FALSE(p->flag.empty()) << p->name;
    EXPECT_NE(QuarnRemoteConfig::find(p->flag), nullptr) << p->flag;
    // The privacy button's placement carries a prefix; every other one is named after its flag.
    EXPECT_TRUE(p->name == p->flag || p->name == "RC_" + p->flag) << p->name;
  }
}

TEST_F(AdsTest, EveryPlacementTheControllerPassesIsInTheCatalogue) {
  h.world.scenes().setBuildList({"Splash"});
  ASSERT_TRUE(h.world.scenes().loadFromText(R"({"objects": []})", "Splash.json", eng::LoadSceneMode::Single));
  AdController* c = h.ready([](AdController& a) { a.showBannerOnIntialization = true; });
  c->ShowBannerOnIntialization();
  h.run(6);
  // Pausing and resuming takes the controller through its return from the background, so a
  // placement used on that path is checked as well.
  h.world.setApplicationPaused(true);
  h.world.setApplicationPaused(false);
  const auto& catalogue = ads::AdPlacements::shipped();
  for (const std::string& call : h.rec().texts(RK::SdkCall)) {
    AdFormat f;
    std::string placement;
    if (call.starts_with("setViewPlacement ") || call.starts_with("showAd ")) {
      // The recorded calls read "verb format unit placement". The three spaces found here cut out
      // the format between the first two and take everything after the third as the placement:
      // "showAd rewarded UNIT Get_Hints_Rwd" gives rewarded and Get_Hints_Rwd.
      const auto a = call.find(' '), b = call.find(' ', a + 1), d = call.find(' ', b + 1);
      ASSERT_TRUE(sdk::mediation::parseAdFormat(call.substr(a + 1, b - a - 1), f)) << call;
      placement = call.substr(d + 1);
      EXPECT_TRUE(catalogue.contains(placement, f)) << call;
    }
  }
  EXPECT_EQ(h.log.count(eng::LogLevel::Warning, "Unknown ad placement 'Banner' (banner)"), 0);
  // A name outside the catalogue does produce the warning, which shows that the count of 0 above
  // is a real result and not a message that never appears.
  c->ShowAd(AdController::AdType::INTERSTITIAL, "Inter_Typo");
  EXPECT_EQ(h.log.count(eng::LogLevel::Warning, "Unknown ad placement 'Inter_Typo' (interstitial)"), 1);
}

TEST(AdPlacements, AFileThatBreaksTheFormatIsRefusedWithWhere) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> edit;
    const char* error;
  };
  // Each edit breaks one rule in an otherwise valid catalogue, and the expected text names the
  // place or the reason. The edits address entries by index, so reordering the file can move them:
  // the last case needs interstitial[12] to exist, and uses Inter_Pause because it is a remote
  // bool and not an int.
  const Case cases[] = {
      {"unknown format", [](nlohmann::json& j) { j["native"] = nlohmann::json::array(); }, "native: unknown ad format"},
      {"unknown member", [](nlohmann::json& j) { j["rewarded"][0]["reward_text"] = "x"; }, "rewarded[0].reward_text"},
      {"empty name", [](nlohmann::json& j) { j["mrec"][1]["name"] = ""; }, "mrec[1].name"},
      {"listed twice", [](nlohmann::json& j) { j["banner"].push_back({{"name", "Banner"}}); }, "listed twice"},
      {"flag not remote", [](nlohmann::json& j) { j["interstitial"][0]["flag"] = "Inter_Privacy"; }, "not a remote bool"},
      {"interval not int", [](nlohmann::json& j) { j["interstitial"][12]["interval"] = "Inter_Pause"; },
       "not a remote int"},
  };
  for (const Case& k : cases) {
    nlohmann::json j = shippedJson();
    k.edit(j);
    auto r = ads::AdPlacements::fromJson(j, "placements.json");
    ASSERT_FALSE(r) << k.what;
    // Only a part of the message is compared, so its wording may grow as long as the place or
    // reason stays in it.
    EXPECT_NE(r.error().find(k.error), std::string::npos) << k.what << ": " << r.error();
  }
}

}  // namespace
}  // namespace adstest
