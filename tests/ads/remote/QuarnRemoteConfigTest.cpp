// The remote settings: their defaults, and the key table the fetch fills them through.
#include <gtest/gtest.h>

#include <set>

#include "ads/remote/QuarnRemoteConfig.h"

namespace {

// Checks the statics of QuarnRemoteConfig both directly and through table(), whose entries pair a
// key with a pointer to a bool or an int field. A write through such a pointer changes the static
// itself, and the statics are shared by the whole process, so the first test resets them before it
// reads and the second resets them after it has written.
TEST(QuarnRemoteConfig, WithoutAFetchEveryInterstitialFlagIsOffAndTheTimesAreTheDefaults) {
  QuarnRemoteConfig::resetToDefaults();
  EXPECT_TRUE(QuarnRemoteConfig::Use_AppOpen_Ad);
  EXPECT_EQ(QuarnRemoteConfig::Rate_us_popup, 60);
  EXPECT_EQ(QuarnRemoteConfig::gameplay_timer_ad, 60);
  EXPECT_EQ(QuarnRemoteConfig::adDelayTime_sdk, 10);
  EXPECT_TRUE(QuarnRemoteConfig::deviceIds.empty());
  int flags = 0;
  for (const auto& e : QuarnRemoteConfig::table())
    if (std::string_view(e.key).starts_with("Inter_")) {
      ++flags;
      EXPECT_FALSE(QuarnRemoteConfig::flag(e.key)) << e.key;
    }
  // Without this count, a prefix that matched no key would let the loop above pass without
  // checking anything.
  EXPECT_EQ(flags, 12);
}

TEST(QuarnRemoteConfig, TheTableListsEachKeyOnceInFetchOrderAndReachesItsField) {
  const auto& t = QuarnRemoteConfig::table();
  ASSERT_EQ(t.size(), 17u);
  EXPECT_STREQ(t.front().key, "Use_AppOpen_Ad");
  EXPECT_STREQ(t[4].key, "deviceIds");
  EXPECT_STREQ(t.back().key, "Inter_Home_Escaped");
  std::set<std::string> keys;
  for (const auto& e : t) EXPECT_TRUE(keys.insert(e.key).second) << e.key;

  *std::get<bool*>(QuarnRemoteConfig::find("Inter_Pause")->field) = true;
  *std::get<int*>(QuarnRemoteConfig::find("adDelayTime_sdk")->field) = 2;
  EXPECT_TRUE(QuarnRemoteConfig::Inter_Pause);
  EXPECT_TRUE(QuarnRemoteConfig::flag("Inter_Pause"));
  EXPECT_EQ(QuarnRemoteConfig::adDelayTime_sdk, 2);
  // The field holds 2 here, so a flag() that took non-zero numbers for true would fail.
  EXPECT_FALSE(QuarnRemoteConfig::flag("adDelayTime_sdk")) << "not a flag";
  EXPECT_EQ(QuarnRemoteConfig::find("Inter_pause"), nullptr) << "keys are exact";
  QuarnRemoteConfig::resetToDefaults();
  EXPECT_FALSE(QuarnRemoteConfig::Inter_Pause);
  EXPECT_EQ(QuarnRemoteConfig::adDelayTime_sdk, 10);
}

}  // namespace
