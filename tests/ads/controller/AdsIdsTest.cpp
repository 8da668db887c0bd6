// The ad identifiers come from a settings file; bad forms are refused without echoing keys.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/Log.h"

#include "ads/controller/AdsIds.h"
#include "support/AdsHarness.h"

namespace adstest {
namespace {

TEST(AdsIds, TheShippedFileHoldsTestValuesOfTheRightForm) {
  // The ids are static and shared by all tests in the process, so each test clears them before
  // loading and again at its end.
  AdsIds::clear();
  ASSERT_TRUE(AdsIds::loadFile(kDataDir + "/ads_ids.json"));
  EXPECT_EQ(AdsIds::SDKKey().size(), 86u);
  EXPECT_EQ(AdsIds::InterstitialAdUnitId().size(), 16u);
  EXPECT_EQ(AdsIds::TenjinKey().size(), 32u);
  // The 38 characters are the 11 of "ca-app-pub-", then 16 digits, one separator and 10 digits.
  EXPECT_EQ(AdsIds::AdmobBannerKey().size(), 38u);
  EXPECT_TRUE(AdsIds::validate(AdsIds::values()));
  AdsIds::clear();
  EXPECT_TRUE(AdsIds::RewardedAdUnitId().empty());
}

// An empty id is allowed, since it switches its format off, so loading succeeds and only warns.
// Eight empty members give exactly eight lines, each naming the member and the file.
TEST(AdsIds, AFileOfEmptyIdsWarnsOnceForEachId) {
  const std::string path = testing::TempDir() + "/empty_ids.json";
  std::FILE* out = std::fopen(path.c_str(), "w");
  ASSERT_NE(out, nullptr);
  std::fputs(R"({"SDKKey": "", "InterstitialAdUnitId": "", "RewardedAdUnitId": "", "BannerAdUnitId": "",
               "MRECBannerAdUnitId": "", "AppOpenAdUnitId_MAX": "", "TenjinKey": "", "AdmobBannerKey": ""})",
             out);
  std::fclose(out);
  AdsIds::clear();
  eng::LogCapture log;
  ASSERT_TRUE(AdsIds::loadFile(path));
  EXPECT_EQ(log.lines().size(), 8u);
  EXPECT_TRUE(log.contains("Ad ids: RewardedAdUnitId is empty in " + path));
  AdsIds::clear();
  std::remove(path.c_str());
}

// Length alone is not enough: "00000000000000B2" has the 16 characters of a unit id and is still
// refused. The message starts with the member's name so the entry can be found, and leaves the
// value out so that a mistyped key doesn't end up in a log.
TEST(AdsIds, MalformedIdsAreRefusedByMemberNameWithoutTheirValue) {
  AdsIds::clear();
  ASSERT_TRUE(AdsIds::loadFile(kDataDir + "/ads_ids.json"));
  const std::string before = AdsIds::RewardedAdUnitId();
  struct Case {
    const char* member;
    const char* value;
  };
  for (Case k : {Case{"SDKKey", "short-secret-key"}, Case{"RewardedAdUnitId", "00000000000000B2"},
                 Case{"BannerAdUnitId", "0123"}, Case{"TenjinKey", "lowercasekey0000000000000000000a"},
                 Case{"AdmobBannerKey", "ca-app-pub-0000000000000000_0000000000"}}) {
    auto st = AdsIds::fromJson({{k.member, k.value}});
    ASSERT_FALSE(st) << k.member;
    EXPECT_TRUE(st.error().starts_with(k.member)) << st.error();
    EXPECT_EQ(st.error().find(k.value), std::string::npos) << "the value is not repeated: " << st.error();
  }
  EXPECT_FALSE(AdsIds::fromJson({{"SdkKey", "x"}})) << "unknown member";
  // Loading is all or nothing: the ids loaded earlier stay in force after every refusal.
  EXPECT_EQ(AdsIds::RewardedAdUnitId(), before) << "a refused file changes nothing";
  AdsIds::clear();
}

TEST_F(AdsTest, TheControllerNeverLogsTheSdkKey) {
  // The filter is lowered so that Info lines are searched too; at Warning most chances of finding
  // a leaked key would be filtered away.
  eng::Log::setFilter(eng::LogLevel::Info);
  AdController* c = h.ready();
  c->ShowAd(AdController::AdType::REWARDED, "Get_Hints_Rwd", [] {});
  h.run(16);
  for (const auto& line : h.log.lines()) EXPECT_EQ(line.message.find(AdsIds::SDKKey()), std::string::npos);
  for (const auto& r : h.rec().records()) EXPECT_EQ(r.text.find(AdsIds::SDKKey()), std::string::npos);
}

}  // namespace
}  // namespace adstest
