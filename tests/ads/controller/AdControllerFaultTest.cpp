// Callbacks thrown at the controller in random (seeded) orders, twice over, late or never,
// mixed with stray callbacks and random requests. Whatever arrives: no crash; a reward only
// for a rewarded ad whose reward was reported before it closed, and exactly one for each; and
// whenever no full-screen ad is on its way or on screen, the time scale is 1 and the game
// sound is on. Afterwards, with the faults gone, the game recovers: once the watchdog and load
// guard times have passed, each format's next request shows an ad or takes its "not ready"
// path, and the one after that shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "support/AdsHarness.h"

namespace adstest {
namespace {

using AT = AdController::AdType;
using sdk::mediation::CallbackKind;

// Replays the record: the rewarded ads the controller showed, and which of them had their
// reward reported before they closed (or were counted as closed by the watchdog). Returns how
// many rewards are due, one per earned ad, due at its close or at a resume that granted it
// while it was still up; `lastGrantEarned` says whether the ad of the most recent grant had
// earned it.
int rewardsDue(const ads::AdRecorder& rec, bool* lastGrantEarned = nullptr) {
  bool open = false, earned = false, counted = false;
  int due = 0;
  for (const ads::AdRecord& r : rec.records()) {
    if (r.kind == RK::Decision && r.text.starts_with("rewarded shown")) {
      open = true;
      earned = false;
      counted = false;
    } else if (r.kind == RK::Callback && r.text == "rewarded reward" && open) {
      earned = true;
    } else if (((r.kind == RK::Callback && r.text == "rewarded hidden") ||
                (r.kind == RK::Decision && r.text.starts_with("rewarded watchdog"))) &&
               open) {
      open = false;
      if (earned && !counted) ++due;
      counted = true;
    } else if (r.kind == RK::Callback && r.text.starts_with("rewarded display_failed") && open) {
      open = false;
    } else if (r.kind == RK::Reward && r.text == "granted") {
      if (lastGrantEarned) *lastGrantEarned = earned;
      if (open && earned && !counted) {
        ++due;  // granted on a resume, before its close
        counted = true;
      }
    }
  }
  return due;
}

void runSeed(std::uint64_t seed) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  AdsHarness h([&](SimulatedMediationSettings& s) {
    s.faults = {seed, 0.12, 0.25, 3.0};
    s.deliverOnWorkerThread = seed % 2 == 1;
    for (auto& f : s.formats) {
      f.loadLatency = 0.3;
      f.adDuration = 4;
      f.closeAfter = 1.5;
    }
  });
  std::mt19937_64 rng(seed * 7919 + 1);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); };

  bool soundOn = true;
  AdController::updateGameSoundMethod.addListener([&](bool on) { soundOn = on; });
  int granted = 0;
  AdController* c = h.ready();
  eng::Log::setFilter(eng::LogLevel::Warning);
  auto reward = [&] {
    ++granted;
    bool earned = false;
    rewardsDue(h.rec(), &earned);
    EXPECT_TRUE(earned) << "a reward for an ad that closed before its reward";
  };

  const AdFormat formats[] = {AdFormat::Banner, AdFormat::MRec, AdFormat::Interstitial, AdFormat::Rewarded,
                              AdFormat::AppOpen};
  const CallbackKind kinds[] = {CallbackKind::Loaded,    CallbackKind::LoadFailed, CallbackKind::DisplayFailed,
                                CallbackKind::Displayed, CallbackKind::Clicked,    CallbackKind::Hidden,
                                CallbackKind::RewardReceived, CallbackKind::RevenuePaid};
  const ViewerAction viewers[] = {ViewerAction::WatchToEnd, ViewerAction::CloseEarly, ViewerAction::DisplayFails};

  for (int step = 0; step < 300; ++step) {
    switch (pick(10)) {
      case 0:
      case 1:
      case 2: c->ShowAd(AT::REWARDED, "Get_Hints_Rwd", reward); break;
      case 3:
      case 4: c->ShowAd(AT::INTERSTITIAL, "Inter_Pause"); break;
      case 5:
        h.world.setApplicationPaused(true);
        h.world.setApplicationPaused(false);
        break;
      case 6: {
        const AdFormat f = formats[pick(5)];
        const std::string unit = f == AdFormat::Interstitial ? AdsIds::InterstitialAdUnitId()
                                 : f == AdFormat::Rewarded   ? AdsIds::RewardedAdUnitId()
                                 : f == AdFormat::AppOpen    ? AdsIds::AppOpenAdUnitId_MAX()
                                 : f == AdFormat::Banner     ? AdsIds::BannerAdUnitId()
                                                             : AdsIds::MRECBannerAdUnitId();
        h.sim->emit(f, kinds[pick(8)], unit, ErrorCode::NoFill);
        break;
      }
      case 7: {
        auto& b = h.sim->behaviour(pick(2) ? AdFormat::Rewarded : AdFormat::Interstitial);
        b.viewer = viewers[pick(3)];
        b.fill = pick(4) != 0;
        break;
      }
      case 8: c->ShowBannerAd(pick(2) ? AdController::BannerAdTypes::NATIVE : AdController::BannerAdTypes::BANNER,
                              pick(2) ? "Hint_mrec" : "Banner");
        break;
      default: break;
    }
    h.run(0.05 * (1 + pick(120)));

    const bool quiet = !c->isIntersitialOpened && !c->isRewardedAdOnScreen() && !c->isInterstitialPanelRunning();
    if (quiet) {
      ASSERT_EQ(eng::Time::timeScale(), 1) << "step " << step;
      ASSERT_TRUE(soundOn) << "step " << step;
    }
  }
  EXPECT_EQ(granted, rewardsDue(h.rec()));
  EXPECT_GT(h.rec().count(RK::Decision, "rewarded shown", true), 0) << "the run showed no rewarded ad at all";

  // Recovery.
  h.sim->settings().faults = {seed, 0, 0, 0};
  for (auto& f : h.sim->settings().formats) {
    f.fill = true;
    f.failNextLoads = 0;
    f.viewer = ViewerAction::WatchToEnd;
  }
  h.run(AdController::kFullscreenWatchdogSeconds + AdController::kLoadGuardSeconds + 70);
  ASSERT_FALSE(h.sim->fullscreenOnScreen());
  // The decision the controller took on the most recent request.
  auto lastDecision = [&] {
    const auto& all = h.rec().records();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if (it->kind == RK::Decision) return it->text;
    return std::string();
  };
  // Up to `tries` requests, 5 s apart: all but the last may take the "not ready" path.
  auto tryShow = [&](const char* what, int tries, const std::function<void()>& request, std::vector<std::string> shows,
                     std::vector<std::string> notReady) {
    for (int attempt = 0; attempt < tries; ++attempt) {
      request();
      const std::string d = lastDecision();
      auto starts = [&](const std::vector<std::string>& any) {
        return std::any_of(any.begin(), any.end(), [&](const std::string& p) { return d.starts_with(p); });
      };
      if (starts(shows)) return;
      EXPECT_TRUE(attempt + 1 < tries && starts(notReady)) << what << " attempt " << attempt << ": " << d;
      h.run(5);
    }
  };
  const int before = granted;
  tryShow("rewarded", 2, [&] { c->ShowAd(AT::REWARDED, "Get_Hints_Rwd", reward); }, {"rewarded shown"},
           {"rewarded not ready"});
  h.run(5);
  EXPECT_EQ(granted, before + 1) << "the recovered rewarded ad grants its reward";
  h.run(QuarnRemoteConfig::adDelayTime_sdk);
  tryShow("interstitial", 2, [&] { c->ShowAd(AT::INTERSTITIAL, "Inter_Pause"); }, {"interstitial panel"},
           {"interstitial not ready"});
  h.run(10 + QuarnRemoteConfig::adDelayTime_sdk);
  // A resume right after a full-screen ad is swallowed once by design, and a resume without a
  // loaded ad starts the load.
  tryShow("app-open", 3, [&] {
    h.world.setApplicationPaused(true);
    h.world.setApplicationPaused(false);
  }, {"app_open shown"}, {"app_open not ready", "app_open swallowed"});
  EXPECT_EQ(eng::Time::timeScale(), 1);
}

TEST(AdControllerFaults, RandomCallbackOrdersDuplicatesDelaysAndLossesKeepTheInvariants) {
  for (std::uint64_t seed = 1; seed <= 12; ++seed) runSeed(seed);
}

}  // namespace
}  // namespace adstest
