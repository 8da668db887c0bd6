// The controller's creation, start-up and small services: sessions and consent per creation,
// the Test mark and the mediation debugger, the log filter and "disable_all_logs", the
// start-up sequence, the start-up banner, the sound hook, the "no ad" alert.
#include <gtest/gtest.h>

#include "ads/country/CountryChecker.h"
#include "ads/rateus/InappReviewManager.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/ScreenAwake.h"
#include "support/AdsHarness.h"

namespace adstest {
namespace {

// Counting the session and sending consent happen for each controller created, even one that turns
// out to be a duplicate. The first controller keeps the instance.
TEST_F(AdsTest, TwoControllersInOneSceneCountTwoSessionsAndTheSecondGoes) {
  AdController* first = h.create("Ads A");
  AdController* second = h.create("Ads B");
  EXPECT_EQ(AdController::instance.get(), first);
  EXPECT_EQ(AdConstants::getGameSession(), 2);
  EXPECT_EQ(h.calls("setHasUserConsent true"), 2);
  EXPECT_EQ(h.calls("setDoNotSell false"), 2);
  EXPECT_TRUE(h.sim->hasUserConsent());
  EXPECT_FALSE(h.sim->doNotSell());
  // The duplicate's object is looked up after a short run, which gives its destruction time to
  // take effect.
  h.run(0.05);
  // The lookup uses the marked name because creation renames the object. A search for plain "Ads
  // B" would find nothing even if the duplicate had stayed.
  EXPECT_EQ(h.world.find("Ads B(** Test ADs **)"), nullptr) << "the duplicate destroyed its object";
  EXPECT_EQ(AdController::instance.get(), first);
  (void)second;
}

TEST_F(AdsTest, FirstStartStoresOneSessionSoTheFirstAppOpenWaitsForTheSecond) {
  // No session is stored yet, and 0 is a multiple of the interval. Creating the controller raises
  // the count to 1, which is not, so the answer turns to false.
  EXPECT_TRUE(AdConstants::CanShowFirstAppOpen());
  h.create();
  EXPECT_EQ(AdConstants::getGameSession(), 1);
  EXPECT_FALSE(AdConstants::CanShowFirstAppOpen());
}

TEST_F(AdsTest, TestStatusMarksTheNameAndOpensTheDebuggerLiveDoesNeither) {
  AdController* c = h.ready();
  EXPECT_EQ(c->gameObject().name(), "AdController(** Test ADs **)");
  EXPECT_EQ(h.sim->debuggerOpened(), 1);
  // OnValidate has to recognise a mark that is already there; appending blindly would leave the
  // name with two.
  c->OnValidate();
  EXPECT_EQ(c->gameObject().name(), "AdController(** Test ADs **)") << "the mark is added once";
  c->adStatus = AdController::AdStatus::Live;
  c->OnValidate();
  EXPECT_EQ(c->gameObject().name(), "AdController");

  AdsHarness live;
  // The status is set through the callback given to ready, since the debugger opens during
  // start-up and a later change to Live would not undo that.
  live.ready([](AdController& a) { a.adStatus = AdController::AdStatus::Live; });
  EXPECT_EQ(live.sim->debuggerOpened(), 0);
}

// The device id is an Info line, so it must be written before the filter rises to Warning or it
// would be dropped.
TEST_F(AdsTest, CreationLogsTheDeviceIdThenRaisesTheFilterToWarnings) {
  h.create();
  EXPECT_EQ(h.log.count(eng::LogLevel::Info, "ID: test-device-0001"), 1);
  EXPECT_EQ(eng::Log::filter(), eng::LogLevel::Warning);
}

TEST_F(AdsTest, DisableAllLogsFollowsTheFilterInForceAtStart) {
  struct Case {
    bool fullLogs;  // the device is listed for all lines before the controller starts
    const char* expected;
  };
  for (Case k : {Case{false, "true"}, Case{true, "false"}}) {
    AdsHarness t;
    AdController* c = t.create();
    // Creation has just raised the filter to Warning, so the override has to come after create and
    // before StartAdController, which reads the filter. Warning gives "true", Info gives "false".
    if (k.fullLogs) eng::Log::setFilter(eng::LogLevel::Info);
    c->StartAdController();
    EXPECT_EQ(t.sim->extraParameter("disable_all_logs"), k.expected);
    EXPECT_EQ(t.calls(std::string("setExtraParameter disable_all_logs=") + k.expected), 1);
  }
}

TEST_F(AdsTest, StartUpRunsTheSequenceInItsOrder) {
  int additions = 0;
  AdController::maxSdkInitializationAddition.addListener([&] { ++additions; });
  eng::NullPlatform platform;
  h.world.addService(std::make_unique<eng::ScreenAwake>(platform));
  AdController* c = h.create();
  // Creation left the filter at Warning; lowering it lets the "MAX SDK Initialized" line checked
  // at the end reach the log.
  eng::Log::setFilter(eng::LogLevel::Info);
  EXPECT_FALSE(c->IsInterstitialReadyToLoad()) << "nothing before the SDK reports";
  c->StartAdController();
  EXPECT_EQ(eng::Prefs::GetInt("AppOpenSplash"), 1);
  EXPECT_TRUE(c->showMaxOpenAdOnSplashSecondTime);
  EXPECT_TRUE(platform.screenKeptAwake()) << "the screen never dims or sleeps";
  ASSERT_TRUE(c->iapInstance);
  EXPECT_EQ(c->iapInstance.get(), c->getComponent<InappReviewManager>());
  // The checks above hold as soon as StartAdController returns. Those below depend on the SDK's
  // initialisation report, which arrives while the world runs.
  h.run(2);
  EXPECT_TRUE(c->isSdkInitialized);
  EXPECT_EQ(additions, 1);
  EXPECT_EQ(h.sim->extraParameter("pisw"), "true");

  // Banner, MREC, then app-open before interstitial and rewarded.
  std::vector<std::string> order;
  // The prefix "subscribe " is 10 characters long, so substr(10) leaves just the format name.
  for (const std::string& t : h.rec().texts(RK::SdkCall))
    if (t.starts_with("subscribe ")) order.push_back(t.substr(10));
  EXPECT_EQ(order, (std::vector<std::string>{"banner", "mrec", "app_open", "interstitial", "rewarded"}));
  EXPECT_TRUE(h.log.contains("MAX SDK Initialized"));
}

TEST_F(AdsTest, ASecondInitialisationReportRegistersNothingTwice) {
  AdController* c = h.ready();
  // The baseline is taken after a full start, so any growth comes from the second one. A second
  // rewarded subscription would have the same callback handled twice.
  const int subscriptions = h.calls("subscribe ");
  c->StartAdController();
  h.run(1);
  EXPECT_EQ(h.calls("subscribe "), subscriptions);
  EXPECT_EQ(h.sim->subscriberCount(AdFormat::Rewarded), 1);
}

TEST_F(AdsTest, AnSdkThatNeverInitialisesLoadsNothing) {
  AdsHarness t([](SimulatedMediationSettings& s) { s.initSucceeds = false; });
  AdController* c = t.ready();
  t.run(30);
  EXPECT_FALSE(c->isSdkInitialized);
  EXPECT_EQ(t.calls("loadAd"), 0);
  EXPECT_EQ(t.calls("createView"), 0);
  // The request takes the "no ad" path and opens the alert; FAIL() in the reward action turns any
  // grant into a test failure.
  c->ShowAd(AdController::AdType::REWARDED, "Get_Hints_Rwd", [] { FAIL(); });
  EXPECT_EQ(t.alerts->openCount(), 1);
}

// The SDK started but its "initialised" report was lost on the way: the controller asks again
// after kInitRetrySeconds (real seconds, app in front) and the formats start then, so a
// rewarded ad (the mop zone's only way to hand out the mop) can still be had.
TEST_F(AdsTest, ALostInitialisationReportIsAskedForAgain) {
  AdsHarness t([](SimulatedMediationSettings& s) { s.faults = {7, 1.0, 0, 0}; });  // every callback lost
  AdController* c = t.create();
  c->StartAdController();
  t.run(2);
  ASSERT_FALSE(c->isSdkInitialized) << "the report was lost";
  // Faults are cleared before the second ask, so that its report can get through.
  t.sim->settings().faults = {};
  // With a first wait of 10 s, 2 s have passed and 7 more bring the clock to 9 s, just short of
  // the retry. The 4 s run further down takes it to 13 s, past the retry.
  t.run(AdController::kInitRetrySeconds - 3);
  EXPECT_FALSE(c->isSdkInitialized) << "no second ask before its time";
  EXPECT_EQ(t.sim->initializeCalls(), 1);
  t.run(4);
  EXPECT_EQ(t.sim->initializeCalls(), 2);
  EXPECT_TRUE(c->isSdkInitialized);
  EXPECT_EQ(t.sim->subscriberCount(AdFormat::Rewarded), 1);
  // Loading begins once the report has come, so the rewarded ad needs this extra time before it is
  // available.
  t.run(3);
  EXPECT_TRUE(c->IsRewardedAdAvailable());
  // Asked only while the report is missing.
  t.run(3 * AdController::kInitRetryMaxSeconds);
  // The count must still be 2 after three of the longest waits, which shows that a received report
  // ends the asking.
  EXPECT_EQ(t.sim->initializeCalls(), 2);
}

// An SDK that never reports is asked again less and less often: after 10, 20, 40, 80 s and
// then every 160 s.
TEST_F(AdsTest, AnSdkThatNeverReportsIsAskedLessAndLessOften) {
  AdsHarness t([](SimulatedMediationSettings& s) { s.initSucceeds = false; });
  AdController* c = t.create();
  c->StartAdController();
  // The asks fall at 0, 10, 30, 70, 150 and 310 s, six in all. The extra second carries the run
  // just past the last one.
  t.run(10 + 20 + 40 + 80 + 160 + 1);
  EXPECT_EQ(t.sim->initializeCalls(), 6);
  EXPECT_FALSE(c->isSdkInitialized);
}

TEST_F(AdsTest, EmptyUnitIdsSwitchTheirFormatsOff) {
  AdsIds::Values v = AdsIds::values();
  v.interstitial.clear();
  v.banner.clear();
  // The ids must be in place before ready, because the formats are set up during start-up.
  // Rewarded keeps its id, to show that one format switched off does not stop another.
  AdsIds::set(v);
  AdController* c = h.ready();
  EXPECT_EQ(h.calls("loadAd interstitial"), 0);
  EXPECT_EQ(h.calls("createView banner"), 0);
  EXPECT_FALSE(c->IsInterstitialReadyToLoad());
  EXPECT_TRUE(c->IsRewardedAdAvailable());
}

TEST_F(AdsTest, TheStartUpBannerIsRequestedOnce) {
  CountryChecker::russiaCountry = true;  // the mediation banner's path
  AdController* c = h.ready([](AdController& a) { a.showBannerOnIntialization = true; });
  // The first request clears the flag, and with the flag down further calls do nothing. That is
  // why the total stays at one however often this is called.
  c->ShowBannerOnIntialization();
  c->ShowBannerOnIntialization();
  EXPECT_EQ(h.rec().count(RK::Request, "ShowBannerAd BANNER BannerOnStart"), 1);
  EXPECT_EQ(h.calls("showView banner"), 1);
  EXPECT_FALSE(c->showBannerOnIntialization);

  std::vector<std::string> routed;
  // Once this link is set, the start-up banner's placement goes to it. The flag has to be raised
  // again first, and the second call is again ignored.
  AdLinks::startupBanner = [&](const std::string& p) { routed.push_back(p); };
  c->showBannerOnIntialization = true;
  c->ShowBannerOnIntialization();
  c->ShowBannerOnIntialization();
  EXPECT_EQ(routed, std::vector<std::string>{"BannerOnStart"});
}

TEST_F(AdsTest, InstanceWithoutAControllerLogsItsError) {
  // The accessor does not create a controller on demand: callers get null and one error line, so
  // they have to check the result.
  EXPECT_EQ(AdController::Instance(), nullptr);
  EXPECT_EQ(h.log.count(eng::LogLevel::Error,
                        "AdController instance is null. Make sure the instance is initialized before accessing it."),
            1);
}

TEST_F(AdsTest, GameSoundHookLogsAndRaises) {
  AdController* c = h.create();
  // Creation raised the filter to Warning, which would hide the two sound lines counted below.
  eng::Log::setFilter(eng::LogLevel::Info);
  std::vector<bool> heard;
  AdController::updateGameSoundMethod.addListener([&](bool on) { heard.push_back(on); });
  c->UpdateGameSound(false);
  // Both methods end in the same event and the same log line, so a listener hears each change once
  // whichever of them is called.
  c->UpdateGame_Sounds_Banners(true);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  EXPECT_EQ(h.log.count("-------- Game Sound => OFF --------"), 1);
  EXPECT_EQ(h.log.count("-------- Game Sound => ON --------"), 1);
}

TEST_F(AdsTest, NoAdAlertIsInformationOnlyAndOneAtATime) {
  AdController* c = h.create();
  int noVideo = 0;
  AdController::noRewardedVideoMethod.addListener([&] { ++noVideo; });
  c->NoAdAvailable();
  c->NoAdAvailable();
  // The event fires for each request, while the alert is shared: a second request with the alert
  // still open adds no other.
  EXPECT_EQ(noVideo, 2);
  ASSERT_EQ(h.alerts->openCount(), 1);
  EXPECT_EQ(h.alerts->top()->title, "Try Later");
  EXPECT_EQ(h.alerts->top()->message, "Ad is Not Available right now.");
  EXPECT_TRUE(c->alert);
  // Pressing the button closes the alert and empties the controller's handle to it.
  ASSERT_TRUE(h.alerts->press(0));
  EXPECT_FALSE(c->alert);
}

TEST_F(AdsTest, RateMenuHidesTheMrecOnlyWhileItMayStillBeShown) {
  AdController* c = h.ready();
  int dialogs = 0;
  AdController::reviewDialogMethod.addListener([&] { ++dialogs; });
  c->PromptRateMenu(true);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(h.calls("hideView mrec"), 1);
  AdConstants::userHasRatedApp();
  // Rating the app stores the off value for the rate menu, so the same call now stops before
  // raising the dialog event.
  c->PromptRateMenu(true);
  EXPECT_EQ(dialogs, 1);
}

TEST_F(AdsTest, RemoteValuesPassThroughUnchanged) {
  AdController* c = h.create();
  AdController::RemoteValues got;
  AdController::onFirebaseRemoteConfigSuccess.addListener([&](const AdController::RemoteValues& v) { got = v; });
  // Values travel as text: "2.9" and "true" must reach listeners as they came, neither parsed nor
  // rounded.
  c->OnFirebaseCompleteFetching({{"adDelayTime_sdk", "2.9"}, {"Inter_Pause", "true"}});
  EXPECT_EQ(got, (AdController::RemoteValues{{"adDelayTime_sdk", "2.9"}, {"Inter_Pause", "true"}}));
}

TEST_F(AdsTest, DestroyingTheControllerUnsubscribesEveryFormat) {
  AdController* c = h.ready();
  h.world.destroy(&c->gameObject());
  h.run(0.1);
  for (AdFormat f : {AdFormat::Banner, AdFormat::MRec, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen})
    EXPECT_EQ(h.sim->subscriberCount(f), 0) << sdk::mediation::toString(f);
  // A callback that arrives after the controller is gone must find no handler. Nothing is asserted
  // afterwards; the test passes by getting through the run without touching the destroyed object.
  h.sim->emit(AdFormat::Rewarded, sdk::mediation::CallbackKind::Hidden, AdsIds::RewardedAdUnitId());
  h.run(0.1);
}

}  // namespace
}  // namespace adstest
