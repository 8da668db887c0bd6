// guarded(): a failure inside reaches the log as one warning with its message, and the call
// returns normally.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ads/core/Guarded.h"
#include "engine/core/Log.h"

namespace {

TEST(Guarded, AFailureIsLoggedAsAWarningWithItsMessage) {
  eng::Log::setStderr(false);
  eng::LogCapture log;
  bool after = false;
  ads::guarded("AdsFunctions.ShowAd Inter_Pause", [] { throw std::runtime_error("no unit id"); });
  ads::guarded("CallAnalatics", [] { throw 7; });
  ads::guarded("quiet", [&] { after = true; });
  EXPECT_TRUE(after);
  EXPECT_EQ(log.count(eng::LogLevel::Warning, "AdsFunctions.ShowAd Inter_Pause failed: no unit id"), 1);
  EXPECT_EQ(log.count(eng::LogLevel::Warning, "CallAnalatics failed: an error that is not a std::exception"), 1);
  EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
