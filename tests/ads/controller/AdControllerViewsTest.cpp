// The banner and the MREC: creation and layout, the master switch, hide-as-destroy, the
// ignored IDLE_NATIVE, the queries, and the banner's growing retry delay.
#include <gtest/gtest.h>

#include "engine/platform/ScreenInfo.h"
#include "support/AdsHarness.h"

namespace adstest {
namespace {

using BT = AdController::BannerAdTypes;

// Finds the simulator's view for a format; anything other than Banner is looked up under the
// MREC's unit id. A missing view is recorded as a failure, and an empty static state is returned
// so the caller's remaining checks can still run without a null dereference.
const sdk::mediation::ViewState& viewOf(AdsHarness& h, AdFormat f) {
  const std::string unit = f == AdFormat::Banner ? AdsIds::BannerAdUnitId() : AdsIds::MRECBannerAdUnitId();
  const auto* v = h.sim->view(f, unit);
  EXPECT_NE(v, nullptr);
  static const sdk::mediation::ViewState none;
  return v ? *v : none;
}

// Loading and showing are separate steps. Start-up creates and loads the view hidden, and only
// ShowBannerAd makes it visible, so isBannerAdShowing is already true here while the view is not
// visible.
TEST_F(AdsTest, BannerIsCreatedHiddenWithItsSettingsAndShownUnderThePlacement) {
  AdController* c = h.ready([](AdController& a) {
    a.bannerPosition = sdk::mediation::ViewAnchor::BottomCenter;
    a.isAdaptiveBanner = true;
    a.shouldHaveBannerBg = true;
  });
  const auto& banner = viewOf(h, AdFormat::Banner);
  EXPECT_TRUE(banner.created);
  EXPECT_FALSE(banner.visible);
  EXPECT_EQ(banner.anchor, sdk::mediation::ViewAnchor::BottomCenter);
  EXPECT_EQ(banner.width, 320);
  EXPECT_EQ(banner.placement, "Banner");
  EXPECT_EQ(banner.extraParameters.at("adaptive_banner"), "true");
  EXPECT_EQ(banner.background, eng::Color(0, 0, 0, 1));
  EXPECT_TRUE(c->isBannerAdShowing) << "loaded";
  EXPECT_EQ(h.log.count("-------- Initializing Banner ad --------"), 1);
  EXPECT_EQ(h.log.count("-------- Banner ad loaded --------"), 1);

  // ADAPTIVE and BANNER lead to the same view: it is shown here under one type and hidden below
  // under the other.
  c->ShowBannerAd(BT::ADAPTIVE, "Banner");
  EXPECT_TRUE(viewOf(h, AdFormat::Banner).visible);
  EXPECT_TRUE(c->isBannerAdisbeingLoaded);
  EXPECT_EQ(h.log.count("-------- Showing Banner ad --------"), 1);

  // Destroy only hides the view and clears the flag. The view is kept, so the next show needs no
  // new creation and the createView count stays at 1.
  c->DestroyBannerAd(BT::BANNER);
  EXPECT_FALSE(viewOf(h, AdFormat::Banner).visible);
  EXPECT_FALSE(c->isBannerAdShowing);
  EXPECT_EQ(h.log.count("-------- Hiding Banner ad --------"), 1);
  c->ShowBannerAd(BT::BANNER, "Banner");
  EXPECT_TRUE(viewOf(h, AdFormat::Banner).visible) << "the same view comes back";
  EXPECT_EQ(h.calls("createView banner"), 1);
}

TEST_F(AdsTest, SmartBannerTakesTheScreenWidthAndTransparentBackgroundIsTheDefault) {
  h.world.addService(std::make_unique<eng::ScreenInfo>(eng::ScreenState{1080, 2340, {}, 3}));
  h.ready([](AdController& a) { a.isSmartBanner = true; });
  // The smart width is the raw pixel width. It is not divided by the density, which would give
  // 1080 / 3 = 360.
  EXPECT_EQ(viewOf(h, AdFormat::Banner).width, 1080);
  EXPECT_EQ(viewOf(h, AdFormat::Banner).background, eng::Color(0, 0, 0, 0));
  EXPECT_EQ(viewOf(h, AdFormat::Banner).extraParameters.count("adaptive_banner"), 0u);
}

// The position is in density-independent units. Across, the screen is 1080 / 3 = 360 wide and the
// MREC 300, so centring leaves (360 - 300) / 2 = 30. Down, the bottom position is (2340 - 750) / 3
// = 530, and the banner offset of 65 is taken off: 530 - 65 = 465.
TEST_F(AdsTest, CustomBottomMrecOnA1080x2340ScreenAtDensity3SitsAt30By465) {
  h.world.addService(std::make_unique<eng::ScreenInfo>(eng::ScreenState{1080, 2340, {}, 3}));
  h.ready([](AdController& a) {
    a.customMrecPosition = true;
    a.MrecPosition = AdController::CustomMrecPos::Bottom;
    a.useBannerHeightForMrecOffset = true;
  });
  const auto& mrec = viewOf(h, AdFormat::MRec);
  EXPECT_TRUE(mrec.customPosition);
  EXPECT_FLOAT_EQ(mrec.x, 30);
  EXPECT_FLOAT_EQ(mrec.y, 465);
  EXPECT_EQ(mrec.placement, "MRec");
  EXPECT_EQ(h.calls("createViewAt mrec " + AdsIds::MRECBannerAdUnitId() + " 30,465"), 1);
}

// The offset counts down from the top edge or up from the bottom position. Without the banner
// height it is a fixed 70, giving 70 at the top and 530 - 70 = 460 at the bottom. With it, the
// offset is 65 when a banner exists and 78 when the fallback height is used.
TEST_F(AdsTest, CustomMrecOffsets) {
  struct Case {
    AdController::CustomMrecPos edge;
    bool bannerHeight;
    bool banner;  // a banner exists (else its height reads 0 and 60 is used)
    float y;
  };
  // Screen 1080 x 2340 at density 3: (2340 - 750) / 3 = 530 is the bottom position.
  for (Case k : {Case{AdController::CustomMrecPos::Top, false, true, 70},
                 Case{AdController::CustomMrecPos::Top, true, true, 65},
                 Case{AdController::CustomMrecPos::Top, true, false, 78},
                 Case{AdController::CustomMrecPos::Bottom, false, true, 460}}) {
    // The position is settled when the view is created during start-up, so every case needs its
    // own harness with the settings in place beforehand.
    AdsHarness t;
    t.world.addService(std::make_unique<eng::ScreenInfo>(eng::ScreenState{1080, 2340, {}, 3}));
    t.ready([&](AdController& a) {
      a.customMrecPosition = true;
      a.MrecPosition = k.edge;
      a.useBannerHeightForMrecOffset = k.bannerHeight;
      a.useBannerAd = k.banner;
    });
    EXPECT_FLOAT_EQ(viewOf(t, AdFormat::MRec).y, k.y) << int(k.edge) << " " << k.bannerHeight << " " << k.banner;
    EXPECT_FLOAT_EQ(viewOf(t, AdFormat::MRec).x, 30);
  }
}

TEST_F(AdsTest, MrecShowsWithItsWarningLineAndHides) {
  AdController* c = h.ready([](AdController& a) { a.NativeBannerPos = sdk::mediation::ViewAnchor::Centered; });
  eng::Log::setFilter(eng::LogLevel::Warning);
  c->ShowBannerAd(BT::NATIVE, "Hint_mrec");
  EXPECT_EQ(h.log.count(eng::LogLevel::Warning, "$$Tag: Showing MRec "), 1) << "passes the default filter";
  EXPECT_TRUE(viewOf(h, AdFormat::MRec).visible);
  // The placement given at the show replaces the "MRec" that the view had from its creation.
  EXPECT_EQ(viewOf(h, AdFormat::MRec).placement, "Hint_mrec");
  // After a show this flag reads false although the view is visible, so it can't be used to tell
  // whether the MREC is on screen.
  EXPECT_FALSE(c->isMRECBannerAdShowing);
  EXPECT_TRUE(c->isMRECBannerAdisbeingLoaded);
  c->HideBannerAd(BT::NATIVE);
  EXPECT_FALSE(viewOf(h, AdFormat::MRec).visible);
}

TEST_F(AdsTest, IdleNativeChangesNothing) {
  AdController* c = h.ready();
  // The total number of SDK calls is compared, not selected names, so any call at all made for
  // IDLE_NATIVE would be noticed.
  const auto before = h.rec().texts(RK::SdkCall).size();
  const bool showing = c->isBannerAdShowing, mrec = c->isMRECBannerAdShowing;
  c->ShowBannerAd(BT::IDLE_NATIVE, "Hint_mrec");
  c->HideBannerAd(BT::IDLE_NATIVE);
  c->DestroyBannerAd(BT::IDLE_NATIVE);
  EXPECT_EQ(h.rec().texts(RK::SdkCall).size(), before);
  EXPECT_EQ(c->isBannerAdShowing, showing);
  EXPECT_EQ(c->isMRECBannerAdShowing, mrec);
}

// The banner switch gates creation of the banner only, but gates showing for both views. The MREC
// is therefore created and then never shown.
TEST_F(AdsTest, WithoutTheBannerSwitchNoBannerAndNoMrecThoughTheMrecExists) {
  AdController* c = h.ready([](AdController& a) { a.useBannerAd = false; });
  EXPECT_EQ(h.calls("createView banner"), 0);
  EXPECT_EQ(h.calls("createView mrec"), 1);
  c->ShowBannerAd(BT::NATIVE, "Hint_mrec");
  c->ShowBannerAd(BT::BANNER, "Banner");
  EXPECT_EQ(h.calls("showView"), 0);
}

TEST_F(AdsTest, DeviceSwitchOffKeepsTheMrecShowableButItsQueriesAnswerFalse) {
  // The switch is consulted by the two queries and not by ShowBannerAd. Code that asks before
  // showing will skip the MREC, while code that shows it directly still gets it.
  AdConstants::showNativeBannerAd = false;
  AdController* c = h.ready();
  EXPECT_FALSE(c->IsMRecBannerAdReadToLoad());
  EXPECT_FALSE(c->IsMRecBannerAdAvailable());
  c->ShowBannerAd(BT::NATIVE, "Pause_mrec");
  EXPECT_TRUE(viewOf(h, AdFormat::MRec).visible);
}

TEST_F(AdsTest, DisableAdsHidesTheBannerAndRefusesViews) {
  AdController* c = h.ready();
  c->ShowBannerAd(BT::BANNER, "Banner");
  // The static call reaches the live controller at once: the banner is hidden without a frame
  // running in between.
  AdConstants::disableAds();
  EXPECT_FALSE(viewOf(h, AdFormat::Banner).visible);
  // The default of 1 makes the check meaningful, since a key that was never stored would read 1
  // and fail.
  EXPECT_EQ(eng::Prefs::GetInt("ADS_KEY", 1), 0);
  c->ShowBannerAd(BT::BANNER, "Banner");
  c->ShowBannerAd(BT::NATIVE, "Hint_mrec");
  EXPECT_FALSE(viewOf(h, AdFormat::Banner).visible);
  EXPECT_FALSE(viewOf(h, AdFormat::MRec).visible);
  EXPECT_FALSE(c->IsBannerAdReadyToLoad());
}

// The delay doubles with each failure from 2 seconds and stops at 64: the seventh wait would be
// 128 by doubling but is 64 again.
TEST_F(AdsTest, BannerLoadFailuresRetryAfter2481632And64Seconds) {
  h.sim->behaviour(AdFormat::Banner).fill = false;
  // With no load latency a failure follows its request at once, so the gaps between loads measure
  // the retry delay alone.
  h.sim->behaviour(AdFormat::Banner).loadLatency = 0;
  h.sim->behaviour(AdFormat::Banner).loadError = ErrorCode::NetworkTimeout;
  AdController* c = h.ready();
  // The seven delays add up to 190 seconds, just enough for the first load and all seven retries.
  h.run(2 + 4 + 8 + 16 + 32 + 64 + 64);
  std::vector<double> loads;
  // The first load is part of createView and the retries are loadView calls, so both have to be
  // collected to get every attempt with its time.
  for (const auto& r : h.rec().records())
    if (r.kind == RK::SdkCall && (r.text.starts_with("createView banner") || r.text.starts_with("loadView banner")))
      loads.push_back(r.realTime);
  ASSERT_GE(loads.size(), 8u);
  const double expected[] = {2, 4, 8, 16, 32, 64, 64};
  // Eight loads give seven gaps. The tolerance allows for a retry running on the first frame after
  // its delay rather than exactly on it.
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(loads[i + 1] - loads[i], expected[i], 0.06) << "retry " << i + 1;
  EXPECT_EQ(c->bannerRetryAttempt, 8) << "the first load and seven retries";
  EXPECT_TRUE(h.log.contains("-------- Banner ad failed to load with error code: NetworkTimeout --------"));
  EXPECT_TRUE(h.log.contains("-------- Loading Banner ad --------"));

  h.sim->behaviour(AdFormat::Banner).fill = true;
  // The next retry is at most 64 seconds away, so 65 seconds are enough for it to run and succeed.
  h.run(65);
  EXPECT_EQ(c->bannerRetryAttempt, 0) << "a load resets the count";
}

// Unlike the banner, the MREC has no retry. In 100 seconds a banner failing at once would have
// tried again five times, at 2, 6, 14, 30 and 62 seconds, whereas here the count stays at 1 and no
// loadView is sent.
TEST_F(AdsTest, MrecLoadFailureIsCountedOnly) {
  h.sim->behaviour(AdFormat::MRec).fill = false;
  AdController* c = h.ready();
  h.run(100);
  EXPECT_EQ(c->mRecRetryAttempt, 1);
  EXPECT_EQ(h.calls("loadView mrec"), 0);
  EXPECT_TRUE(h.log.contains("-------- MRec ad failed to load with error code: NoFill --------"));
}

}  // namespace
}  // namespace adstest
