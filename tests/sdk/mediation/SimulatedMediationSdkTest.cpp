// The simulated mediation SDK: its settings file, loads with latency, fill and errors, what
// the viewer does with a full-screen ad, view layout, the faults thrown at callbacks, and
// delivery from a worker thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/ScreenInfo.h"
#include "sdk/mediation/SimulatedMediationSdk.h"

namespace {

using namespace sdk::mediation;

// Plays loads, shows and faults against the simulated mediation SDK in an engine world and
// compares the transcript of callbacks with the expected one. SimWorld installs the SDK and
// subscribes a listener for each format. A typical test calls init(), tunes a format through
// behaviour(), loads or shows, and lets run() advance the time in which answers arrive; `heard`
// keeps their order and is cleared between stages. The settings tests at the end need no world:
// they load, patch and merge settings and check that errors name the member at fault.
const std::string kUnit = "00000000000000a1";

// A world with a simulated SDK and one subscriber per format that writes every callback as
// "<format> <kind>[ <error>]" into `heard`.
struct SimWorld {
  // Formats are listened to by casting 0 up to kAdFormatCount - 1, so the enum's values must run
  // from 0 without gaps. The latency of 0.1 s is what init() waits out.
  SimWorld() {
    SimulatedMediationSettings s;
    s.sdkKey = std::string(86, 'k');
    s.initLatency = 0.1;
    sim = &SimulatedMediationSdk::install(world, s);
    for (int i = 0; i < kAdFormatCount; ++i) listen(static_cast<AdFormat>(i));
  }
  void listen(AdFormat f) {
    AdCallbacks c;
    const std::string n = toString(f);
    c.loaded = [this, n](const std::string&, const AdInfo&) { heard.push_back(n + " loaded"); };
    c.loadFailed = [this, n](const std::string&, const ErrorInfo& e) {
      heard.push_back(n + " load_failed " + toString(e.code));
    };
    c.displayFailed = [this, n](const std::string&, const ErrorInfo& e, const AdInfo&) {
      heard.push_back(n + " display_failed " + toString(e.code));
    };
    c.displayed = [this, n](const std::string&, const AdInfo&) { heard.push_back(n + " displayed"); };
    c.clicked = [this, n](const std::string&, const AdInfo&) { heard.push_back(n + " clicked"); };
    c.hidden = [this, n](const std::string&, const AdInfo& i) { heard.push_back(n + " hidden " + i.placement); };
    c.rewardReceived = [this, n](const std::string&, const Reward&, const AdInfo&) { heard.push_back(n + " reward"); };
    c.revenuePaid = [this, n](const std::string&, const AdInfo& i) {
      heard.push_back(n + " revenue");
      revenue += i.revenue;
    };
    sim->subscribe(f, c);
  }
  void init() {
    sim->setSdkInitializedCallback([this](const SdkConfiguration& c) { initialized += c.isSuccessfullyInitialized; });
    sim->initializeSdk();
    // 0.2 s is past the 0.1 s latency set in the constructor, so the SDK has answered when init()
    // returns.
    run(0.2);
  }
  void run(double seconds) { world.runFor(seconds, 0.05); }

  eng::World world;
  SimulatedMediationSdk* sim = nullptr;
  std::vector<std::string> heard;
  int initialized = 0;
  double revenue = 0;
};

// SimWorld does not derive from testing::Test, so a test body can also create its own, as the
// viewer and fault seed tests do.
struct SimFixture : ::testing::Test, SimWorld {};

TEST_F(SimFixture, InitialisesAfterItsLatencyAndOnlyWithAKey) {
  sim->setSdkInitializedCallback([this](const SdkConfiguration&) { ++initialized; });
  sim->initializeSdk();
  run(0.05);
  EXPECT_EQ(initialized, 0);
  run(0.1);
  EXPECT_EQ(initialized, 1);
  EXPECT_TRUE(sim->isInitialized());

  eng::World other;
  // Created before initializeSdk() so that it is in place when the missing key is logged.
  eng::LogCapture log;
  SimulatedMediationSettings s;  // no key
  auto& keyless = SimulatedMediationSdk::install(other, s);
  int never = 0;
  keyless.setSdkInitializedCallback([&](const SdkConfiguration&) { ++never; });
  keyless.initializeSdk();
  other.runFor(5, 0.05);
  EXPECT_EQ(never, 0);
  EXPECT_TRUE(log.contains("no SDK key"));
}

TEST_F(SimFixture, LoadsAnswerAfterTheirLatencyWithFillOrTheConfiguredError) {
  init();
  sim->behaviour(AdFormat::Interstitial).loadLatency = 1;
  sim->loadAd(AdFormat::Interstitial, kUnit);
  sim->loadAd(AdFormat::Interstitial, kUnit);  // joins the first
  // 0.9 s is short of the 1 s latency and 1.1 s is past it; the two loadAd() calls then give a
  // single `loaded`.
  run(0.9);
  EXPECT_TRUE(heard.empty());
  run(0.2);
  EXPECT_EQ(heard, std::vector<std::string>{"interstitial loaded"});
  EXPECT_TRUE(sim->isAdReady(AdFormat::Interstitial, kUnit));

  heard.clear();
  sim->behaviour(AdFormat::Rewarded).loadLatency = 0;
  sim->behaviour(AdFormat::Rewarded).failNextLoads = 1;
  sim->behaviour(AdFormat::Rewarded).loadError = ErrorCode::NetworkTimeout;
  sim->loadAd(AdFormat::Rewarded, kUnit);
  // Lets the first load fail before the second is asked for, since a load started while one is
  // open joins it. failNextLoads is then used up and the second load succeeds.
  run(0.05);
  sim->loadAd(AdFormat::Rewarded, kUnit);
  run(0.05);
  EXPECT_EQ(heard, (std::vector<std::string>{"rewarded load_failed NetworkTimeout", "rewarded loaded"}));

  heard.clear();
  auto& net = static_cast<eng::FakeNetworkReachability&>(
      world.addService<eng::NetworkReachability>(std::make_unique<eng::FakeNetworkReachability>()));
  net.value = eng::Reachability::NotReachable;
  sim->behaviour(AdFormat::AppOpen).loadLatency = 0;
  sim->loadAd(AdFormat::AppOpen, kUnit);
  // The empty unit id is refused within one 0.05 s step although this format's latency is still 1
  // s, and ahead of the app_open failure that was asked for first.
  sim->loadAd(AdFormat::Interstitial, "");
  run(0.05);
  EXPECT_EQ(heard, (std::vector<std::string>{"interstitial load_failed InvalidAdUnitId", "app_open load_failed NoNetwork"}));
}

TEST_F(SimFixture, TheViewerDecidesHowAFullScreenAdEnds) {
  struct Case {
    AdFormat format;
    ViewerAction viewer;
    double stays;
    std::vector<std::string> expected;
  };
  // Revenue is paid once the ad is displayed, so closing early still pays and a failed display
  // does not. An interstitial watched to the end earns no reward. `stays` is the time in seconds
  // until the ad leaves the screen.
  const Case cases[] = {
      {AdFormat::Rewarded, ViewerAction::WatchToEnd, 5,
       {"rewarded displayed", "rewarded revenue", "rewarded reward", "rewarded hidden Hint"}},
      {AdFormat::Rewarded, ViewerAction::CloseEarly, 1, {"rewarded displayed", "rewarded revenue", "rewarded hidden Hint"}},
      {AdFormat::Rewarded, ViewerAction::DisplayFails, 0, {"rewarded display_failed AdDisplayFailed"}},
      {AdFormat::Interstitial, ViewerAction::WatchToEnd, 5,
       {"interstitial displayed", "interstitial revenue", "interstitial hidden Hint"}},
  };
  for (const Case& k : cases) {
    SimWorld f;
    f.init();
    f.sim->behaviour(k.format).loadLatency = 0;
    f.sim->behaviour(k.format).viewer = k.viewer;
    f.sim->loadAd(k.format, kUnit);
    f.run(0.05);
    f.heard.clear();
    f.sim->showAd(k.format, kUnit, "Hint");
    EXPECT_FALSE(f.sim->isAdReady(k.format, kUnit)) << "an ad shows once";
    // Stops just before the ad should end: 5 gives 4.9 s and 1 gives 0.9 s, and the 0.2 s below
    // crosses the end. For 0 the difference is negative, so a single 0.05 s step is run instead.
    f.run(k.stays - 0.1 > 0 ? k.stays - 0.1 : 0.05);
    if (k.stays > 0) {
      EXPECT_TRUE(f.sim->fullscreenOnScreen());
    }
    f.run(0.2);
    EXPECT_EQ(f.heard, k.expected) << toString(k.viewer);
    EXPECT_FALSE(f.sim->fullscreenOnScreen());
  }
}

TEST_F(SimFixture, AViewerWhoClosesEarlyGetsNoRewardAndOnlyThatShowIsCutShort) {
  init();
  // A reference into the live settings: changes made through `b` apply to the following loads and
  // shows.
  auto& b = sim->behaviour(AdFormat::Rewarded);
  b.loadLatency = 0;
  b.clicks = true;  // a click halfway through, which an early close also drops
  EXPECT_FALSE(sim->viewerClosesEarly()) << "nothing on screen";
  sim->loadAd(AdFormat::Rewarded, kUnit);
  run(0.05);
  heard.clear();
  sim->showAd(AdFormat::Rewarded, kUnit, "Hint");
  run(1);
  EXPECT_EQ(sim->fullscreenPlacement(), "Hint");
  EXPECT_NEAR(world.time().realtimeSinceStartup - sim->fullscreenShownAt(), 1, 0.06);
  EXPECT_TRUE(sim->viewerClosesEarly());
  // Checked with no time run in between: the close takes effect inside the call.
  EXPECT_FALSE(sim->fullscreenOnScreen());
  // Runs past the moment where the click, reward and close would have come, so any leftover would
  // show up in `heard`.
  run(b.adDuration);
  EXPECT_EQ(heard, (std::vector<std::string>{"rewarded displayed", "rewarded revenue", "rewarded hidden Hint"}))
      << "the reward, click and close scheduled for the show never come";

  // The next show runs its full course.
  sim->loadAd(AdFormat::Rewarded, kUnit);
  run(0.05);
  heard.clear();
  sim->showAd(AdFormat::Rewarded, kUnit, "Again");
  run(b.adDuration + 0.1);
  EXPECT_EQ(heard, (std::vector<std::string>{"rewarded displayed", "rewarded revenue", "rewarded clicked",
                                             "rewarded reward", "rewarded hidden Again"}));
}

TEST_F(SimFixture, AViewerWhoWatchesToTheEndNowEarnsTheRewardOnce) {
  init();
  EXPECT_FALSE(sim->viewerWatchesToEnd()) << "nothing on screen";
  for (AdFormat format : {AdFormat::Rewarded, AdFormat::Interstitial}) {
    auto& b = sim->behaviour(format);
    b.loadLatency = 0;
    sim->loadAd(format, kUnit);
    run(0.05);
    heard.clear();
    sim->showAd(format, kUnit, "Now");
    run(0.5);
    EXPECT_TRUE(sim->viewerWatchesToEnd());
    EXPECT_FALSE(sim->fullscreenOnScreen());
    // Runs on beyond the scheduled end, which would reveal a second reward or close.
    run(b.adDuration + 0.1);
    const std::string n = toString(format);
    std::vector<std::string> expected = {n + " displayed", n + " revenue"};
    if (format == AdFormat::Rewarded) expected.push_back(n + " reward");
    expected.push_back(n + " hidden Now");
    EXPECT_EQ(heard, expected) << "at once, and the scheduled reward and close never come";
  }
}

TEST_F(SimFixture, AViewHoldsAnAdOnlyOnceALoadHasSucceeded) {
  init();
  sim->behaviour(AdFormat::Banner).fill = false;
  sim->createView(AdFormat::Banner, kUnit, ViewAnchor::BottomCenter);
  run(0.6);
  EXPECT_FALSE(sim->view(AdFormat::Banner, kUnit)->loaded) << "no fill";
  sim->behaviour(AdFormat::Banner).fill = true;
  sim->loadView(AdFormat::Banner, kUnit);
  run(0.6);
  EXPECT_TRUE(sim->view(AdFormat::Banner, kUnit)->loaded);
  sim->behaviour(AdFormat::Banner).fill = false;
  sim->loadView(AdFormat::Banner, kUnit);
  run(0.6);
  EXPECT_TRUE(sim->view(AdFormat::Banner, kUnit)->loaded) << "a failed refresh keeps the ad it has";
}

TEST_F(SimFixture, ASecondShowOrAShowWithoutAnAdFailsToDisplay) {
  init();
  for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    sim->behaviour(f).loadLatency = 0;
    sim->loadAd(f, kUnit);
  }
  run(0.05);
  heard.clear();
  // No app open ad was loaded, so this show fails and leaves the screen free for the interstitial.
  // That one then blocks the rewarded ad, which is loaded and still cannot display.
  sim->showAd(AdFormat::AppOpen, kUnit, "AppOpenOnResume");
  sim->showAd(AdFormat::Interstitial, kUnit, "Inter_Pause");
  sim->showAd(AdFormat::Rewarded, kUnit, "Get_Hints_Rwd");
  run(0.05);
  EXPECT_EQ(heard, (std::vector<std::string>{"app_open display_failed FullscreenAdNotReady", "interstitial displayed",
                                             "interstitial revenue", "rewarded display_failed FullscreenAdAlreadyShowing"}));
}

TEST_F(SimFixture, ViewsLoadWhenCreatedAndSitAtTheirAnchors) {
  world.addService(std::make_unique<eng::ScreenInfo>(eng::ScreenState{1080, 1920, {}, 3}));
  init();
  sim->setViewWidth(AdFormat::Banner, kUnit, 320);
  sim->createView(AdFormat::Banner, kUnit, ViewAnchor::BottomCenter);
  sim->createView(AdFormat::MRec, "00000000000000d4", ViewAnchor::Centered);
  run(0.6);
  EXPECT_EQ(heard, (std::vector<std::string>{"banner loaded", "mrec loaded"}));
  // In units of 1080 / 3 = 360 by 1920 / 3 = 640, the banner has x = (360 - 320) / 2 = 20 and y =
  // 640 - 50 = 590; the centred view below has x = (360 - 300) / 2 = 30 and y = (640 - 250) / 2 =
  // 195.
  EXPECT_EQ(sim->viewLayout(AdFormat::Banner, kUnit), (LayoutRect{20, 590, 320, 50}));
  EXPECT_EQ(sim->viewLayout(AdFormat::MRec, "00000000000000d4"), (LayoutRect{30, 195, 300, 250}));
  EXPECT_EQ(sim->viewLayout(AdFormat::Banner, "ffffffffffffffff"), LayoutRect{}) << "never created";
  EXPECT_FLOAT_EQ(sim->screenDensity(), 3);
  // A created view stays hidden until showView(), which is why only loads have been heard so far.
  EXPECT_FALSE(sim->view(AdFormat::Banner, kUnit)->visible);
  sim->showView(AdFormat::Banner, kUnit);
  run(0.05);
  EXPECT_EQ(heard.back(), "banner revenue") << "an impression when a loaded view shows";
}

TEST_F(SimFixture, TheSameFaultSeedGivesTheSameCallbacks) {
  auto runWith = [](std::uint64_t seed) {
    SimWorld f;
    EXPECT_TRUE(f.sim->apply({{"faults", {{"dropChance", 0.3}, {"duplicateChance", 0.3}, {"maxDelay", 2}}}}));
    // Set before init(), so that the whole run, from its first callback, uses this seed.
    f.sim->settings().faults.seed = seed;
    f.init();
    for (int i = 0; i < 20; ++i) {
      // No fill for i = 0, 3, 6 and so on up to 18, so 7 of the 20 loads fail and the transcript
      // mixes failures with full shows.
      f.sim->behaviour(AdFormat::Interstitial).fill = i % 3 != 0;
      f.sim->loadAd(AdFormat::Interstitial, kUnit);
      f.run(1);
      f.sim->showAd(AdFormat::Interstitial, kUnit, "Inter_Pause");
      // Long enough for a 5 s ad and a callback delayed by up to 2 s.
      f.run(7);
    }
    return f.heard;
  };
  const auto a = runWith(5), b = runWith(5), c = runWith(6);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Counts closes, as two runs that heard nothing of the shows would also match each other.
  int hidden = 0;
  for (const auto& s : a) hidden += s.starts_with("interstitial hidden");
  EXPECT_NE(hidden, 0);
}

// One twist per callback, oldest first, only for the kind and format it names.
TEST_F(SimFixture, TwistsLoseDoubleOrDelayTheNextCallbackOfTheirKind) {
  init();
  sim->twistNext(AdFormat::Interstitial, CallbackKind::Loaded, CallbackTwist::Lose);
  sim->twistNext(AdFormat::Interstitial, CallbackKind::Loaded, CallbackTwist::Twice, 1);
  sim->twistNext(AdFormat::Interstitial, CallbackKind::Loaded, CallbackTwist::Late, 3);
  sim->twistNext(AdFormat::Rewarded, CallbackKind::Hidden, CallbackTwist::Lose);
  // Clears `heard`, emits one Loaded callback directly, without a load, and returns how many
  // arrive within `wait` seconds.
  auto loads = [&](double wait) {
    heard.clear();
    sim->emit(AdFormat::Interstitial, CallbackKind::Loaded, kUnit);
    run(wait);
    return heard.size();
  };
  EXPECT_EQ(loads(0.5), 0u) << "lost";
  EXPECT_EQ(loads(0.5), 1u) << "the copy comes a second later";
  // 0.5 + 0.6 = 1.1 s since the emit, past the 1 s delay of the copy.
  run(0.6);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(loads(2.5), 0u) << "late";
  run(0.6);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(loads(0.1), 1u) << "the twists are used up";
  EXPECT_EQ(sim->pendingTwists(), 1u) << "the rewarded close's twist waits for its kind";
  CallbackTwist t;
  EXPECT_TRUE(parseCallbackTwist("twice", t));
  EXPECT_EQ(t, CallbackTwist::Twice);
  EXPECT_FALSE(parseCallbackTwist("Twice", t));
}

TEST_F(SimFixture, CallbacksComeFromAWorkerThreadWhenAsked) {
  sim->settings().deliverOnWorkerThread = true;
  std::thread::id from;
  AdCallbacks c;
  c.loaded = [&](const std::string&, const AdInfo&) { from = std::this_thread::get_id(); };
  sim->subscribe(AdFormat::Interstitial, c);
  init();
  sim->loadAd(AdFormat::Interstitial, kUnit);
  run(1);
  // A default id stands for no thread, so this check fails if the callback never ran; the next one
  // shows that it ran off the test's own thread.
  EXPECT_NE(from, std::thread::id{});
  EXPECT_NE(from, std::this_thread::get_id());
}

TEST(SimulatedMediationSettings, TheShippedFileLoadsAndBadFilesNameTheMember) {
  auto shipped = SimulatedMediationSettings::loadFile(std::string(TIPTOE_SOURCE_DIR) + "/sdk/data/mediation.json");
  ASSERT_TRUE(shipped) << shipped.error();
  EXPECT_EQ(shipped->sdkKey.size(), 86u);
  EXPECT_EQ(shipped->format(AdFormat::Rewarded).viewer, ViewerAction::WatchToEnd);
  EXPECT_FALSE(shipped->toJson().contains("sdkKey")) << "the key is never written out";

  struct Case {
    nlohmann::json patch;
    const char* error;
  };
  const Case cases[] = {
      {{{"sdkkey", "x"}}, "sdkkey: unknown member"},
      {{{"formats", {{"native", nlohmann::json::object()}}}}, "formats.native: unknown ad format"},
      {{{"formats", {{"rewarded", {{"viewer", "skip"}}}}}}, "formats.rewarded.viewer"},
      {{{"formats", {{"banner", {{"loadError", "Timeout"}}}}}}, "formats.banner.loadError"},
      {{{"faults", {{"dropChance", "often"}}}}, "faults.dropChance"},
  };
  for (const Case& k : cases) {
    SimulatedMediationSettings s = shipped.value();
    auto st = s.apply(k.patch);
    ASSERT_FALSE(st) << k.patch.dump();
    EXPECT_NE(st.error().find(k.error), std::string::npos) << st.error();
    // toJson() omits the SDK key, so this comparison covers the other members it writes.
    EXPECT_EQ(s.toJson(), shipped->toJson()) << "a refused patch changes nothing";
  }
  // A number out of its range is refused with one warning each; the rest of the patch applies.
  {
    SimulatedMediationSettings s = shipped.value();
    eng::LogCapture log;
    // Four values are refused: a negative latency, a density above the largest float, a chance
    // over 1, and 4294967296, which is 2^32 and would become 0 if cut to 32 bits. `fill` sits
    // beside the refused failNextLoads and still applies.
    ASSERT_TRUE(s.apply({{"initLatency", -1},
                         {"density", 1e39},
                         {"faults", {{"dropChance", 2}}},
                         {"formats", {{"rewarded", {{"failNextLoads", 4294967296LL}, {"fill", false}}}}}}));
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_TRUE(log.contains("formats.rewarded.failNextLoads: 4294967296 is out of range"));
    EXPECT_TRUE(log.contains("density: 1e+39 is out of range"));
    EXPECT_EQ(s.format(AdFormat::Rewarded).failNextLoads, shipped->format(AdFormat::Rewarded).failNextLoads);
    EXPECT_FALSE(s.format(AdFormat::Rewarded).fill);
    EXPECT_EQ(s.density, shipped->density);
  }
  SimulatedMediationSettings s = shipped.value();
  ASSERT_TRUE(s.apply({{"formats", {{"interstitial", {{"fill", false}, {"viewer", "close_early"}}}}}}));
  EXPECT_FALSE(s.format(AdFormat::Interstitial).fill);
  EXPECT_EQ(s.format(AdFormat::Interstitial).viewer, ViewerAction::CloseEarly);
  // Not named by the patch, so it keeps the shipped value: nested objects are merged member by
  // member.
  EXPECT_EQ(s.format(AdFormat::Interstitial).loadLatency, shipped->format(AdFormat::Interstitial).loadLatency);
}

// An override file names only what it changes: it is merged over the shipped file, so the
// SDK key and every other member stay; a bad override is refused with its file and member.
TEST(SimulatedMediationSettings, AnOverrideIsMergedOverTheShippedFile) {
  const std::string dir = ::testing::TempDir();
  auto write = [&](const std::string& name, const std::string& text) {
    const std::string path = dir + "/" + name;
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // its path is handed back.
    std::ofstream(path) << text;
    return path;
  };
  const std::string good = write("few_keys.json", R"({"formats": {"rewarded": {"fill": false}}})");
  const std::string bad = write("bad_key.json", R"({"formats": {"rewarded": {"fil": false}}})");
  auto shipped = SimulatedMediationSettings::loadFile(SimulatedMediationSettings::defaultFile());
  ASSERT_TRUE(shipped) << shipped.error();

  ::setenv("TIPTOE_MEDIATION_SETTINGS", good.c_str(), 1);
  // loadDefault() reads the variable when called, which is why setting it again below changes the
  // result.
  auto merged = SimulatedMediationSettings::loadDefault();
  ASSERT_TRUE(merged) << merged.error();
  EXPECT_EQ(merged->sdkKey, shipped->sdkKey);
  EXPECT_FALSE(merged->format(AdFormat::Rewarded).fill);
  EXPECT_EQ(merged->format(AdFormat::Rewarded).adDuration, shipped->format(AdFormat::Rewarded).adDuration);
  EXPECT_TRUE(merged->format(AdFormat::Interstitial).fill);

  ::setenv("TIPTOE_MEDIATION_SETTINGS", bad.c_str(), 1);
  auto refused = SimulatedMediationSettings::loadDefault();
  ::unsetenv("TIPTOE_MEDIATION_SETTINGS");
  // The variable is already unset here, so a failure that ends the test at this assertion does not
  // leave the bad path behind for later tests in the process.
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find(bad), std::string::npos) << refused.error();
  EXPECT_NE(refused.error().find("formats.rewarded.fil"), std::string::npos) << refused.error();
}

}  // namespace
