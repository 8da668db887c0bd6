// The analytics manager: consent, the wait for the suite and the start of the ad controller
// either way; custom events; the ad-kind and revenue reports by routing; push messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/PackageState.h"
#include "ads/AdsTypes.h"
#include "ads/analytics/QuarnAnalysisManager.h"
#include "ads/constants/AdConstants.h"
#include "ads/controller/AdController.h"
#include "ads/controller/AdLinks.h"
#include "ads/remote/QuarnRemoteConfig.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "sdk/analytics/EngineAnalytics.h"
#include "sdk/analytics/SimulatedAnalyticsSuite.h"
#include "sdk/mediation/SimulatedMediationSdk.h"

namespace {

namespace analytics = sdk::analytics;
using sdk::mediation::AdInfo;
using sdk::mediation::SimulatedMediationSdk;

// Fixture with a memory store, a simulated mediation SDK and two simulated analytics services in
// one world. The suite never answers its dependency check by itself, so a test chooses between
// create(), which stops before the answer, and started(), which gives a good one. The sent events
// can be read from the services and from the queue they share.
class AnalysisManager : public testing::Test {
 protected:
  // install hands back the store it replaces. It is kept for the destructor, so what the tests
  // write to the preferences stays in memory.
  AnalysisManager() : previousStore_(eng::Prefs::install(eng::makeMemoryStore())) {
    ads::registerAdsTypes(eng::TypeRegistry::instance());
    ads::resetPackageState();
    eng::Log::setStderr(false);
    auto settings = sdk::mediation::SimulatedMediationSettings::loadFile(
        sdk::mediation::SimulatedMediationSettings::defaultFile());
    // A fatal assertion cannot be used in a constructor, so a settings file that fails to load
    // marks the test as failed and the set-up goes on without the mediation SDK.
    EXPECT_TRUE(settings) << settings.error();
    if (settings) SimulatedMediationSdk::install(world, settings.value());
    analytics::SimulatedAnalyticsSettings suiteSettings;
    suiteSettings.queue = queue.get();
    suiteSettings.dependencyCheckFrames = -1;  // each test answers the check itself
    suite = &analytics::SimulatedAnalyticsSuite::install(world, suiteSettings);
    analytics::SimulatedEngineAnalyticsSettings engineSettings;
    // The same queue as the suite's, so its size counts the events of both services together.
    engineSettings.queue = queue.get();
    engine = &analytics::SimulatedEngineAnalytics::install(world, engineSettings);
  }
  ~AnalysisManager() override {
    // The package statics, the log filter and the preferences belong to the process and not to the
    // fixture, so each is put back here for the next test.
    ads::resetPackageState();
    eng::Log::setFilter(eng::LogLevel::Info);
    eng::Prefs::install(std::move(previousStore_));
  }

  // The ad object: controller and manager, as the scene has them; one frame runs Start.
  QuarnAnalysisManager* create(QuarnAnalysisManager::AnalyticsType type = QuarnAnalysisManager::FIREBASE) {
    auto* obj = world.createObject("Ads");
    controller = obj->addComponent<AdController>();
    auto* m = obj->addComponent<QuarnAnalysisManager>();
    // The controller and the routing are assigned before the first frame, because Start runs in
    // that frame and must find them.
    m->adController = eng::Ref<AdController>(controller);
    m->analyticsType = type;
    eng::Log::setFilter(eng::LogLevel::Info);  // the controller's creation raised it to warnings
    step();
    return m;
  }
  // Creates the manager and lets the suite come up.
  QuarnAnalysisManager* started(QuarnAnalysisManager::AnalyticsType type) {
    auto* m = create(type);
    // The manager learns of the answer in the frame that follows, so a test that answers the check
    // itself also needs a step() before it looks at the result.
    suite->answerDependencyCheck(analytics::DependencyStatus::Available);
    step();
    // Start-up reaches the controller, which can change the filter, so Info is set again to let
    // the tests see information lines.
    eng::Log::setFilter(eng::LogLevel::Info);
    return m;
  }
  void step(int frames = 1) { world.runFrames(frames, 0.02); }
  std::vector<analytics::QueuedEvent> queued() { return queue->readAll().value(); }
  SimulatedMediationSdk& mediation() { return *SimulatedMediationSdk::find(world); }

  std::unique_ptr<eng::KeyValueStore> previousStore_;
  // Declared before the world and so destroyed after it: the services in the world hold only a raw
  // pointer to this queue.
  std::unique_ptr<analytics::EventQueue> queue = analytics::makeMemoryEventQueue();
  eng::World world;
  analytics::SimulatedAnalyticsSuite* suite = nullptr;
  analytics::SimulatedEngineAnalytics* engine = nullptr;
  AdController* controller = nullptr;
  eng::LogCapture log;
};

// These values come back in the six parameters that AdReportsFollowTheRouting expects. The
// placement is filled in too but is not among them.
AdInfo paidImpression() {
  AdInfo info;
  info.adUnitIdentifier = "0123456789abcdef";
  info.adFormat = "rewarded";
  info.networkName = "SimulatedNetwork";
  info.placement = "Get_Hints_Rwd";
  info.revenue = 0.0042;
  return info;
}

// Both answers run one after the other in the same world, so each pass has to undo what the last
// one left in the statics, the suite and the log.
TEST_F(AnalysisManager, DeclaresConsentThenStartsTheControllerOnlyOnceTheSuiteHasAnswered) {
  struct Case {
    analytics::DependencyStatus answer;
    bool sends;
    const char* line;
  };
  const Case cases[] = {
      {analytics::DependencyStatus::Available, true, "=================> Firebase Initialized Successfully =================>"},
      {analytics::DependencyStatus::UnavailableUpdateRequired, false,
       "=================> Firebase Initialization Failed =================>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(analytics::toString(c.answer));
    // A manager that finds another one in Instance destroys its own object, as
    // ASecondManagerDestroysItsObjectAndTheFirstStays shows, so both statics are emptied before
    // the new pair is created.
    AdController::resetStaticState();
    QuarnAnalysisManager::Instance.reset();
    // The first pass leaves collection switched on. Switching it off lets the later checks show
    // that this pass turned it on, and not before the answer.
    suite->setCrashReportCollectionEnabled(false);
    auto* m = create();
    EXPECT_EQ(suite->consent(), (analytics::ConsentMap{
                                    {analytics::ConsentType::AdUserData, analytics::ConsentStatus::Granted},
                                    {analytics::ConsentType::AnalyticsStorage, analytics::ConsentStatus::Granted},
                                    {analytics::ConsentType::AdPersonalization, analytics::ConsentStatus::Granted},
                                    {analytics::ConsentType::AdStorage, analytics::ConsentStatus::Granted},
                                }));
    EXPECT_EQ(log.count("Checking Dependencies"), 1);
    // The SDK lives through both passes and its count keeps growing, so the checks compare with
    // this starting number.
    const int initsBefore = mediation().initializeCalls();
    // Thirty frames of 0.02 seconds, 0.6 seconds in all, pass with the check still unanswered.
    step(30);
    EXPECT_EQ(mediation().initializeCalls(), initsBefore) << "the ad SDK waits for the analytics suite";
    EXPECT_FALSE(suite->crashReportCollectionEnabled());

    int raised = 0;
    // Added before the answer, since the event is raised once and a later listener would miss it.
    m->OnFirebaseInitialized.addListener([&] { ++raised; });
    suite->answerDependencyCheck(c.answer);
    step();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(mediation().initializeCalls(), initsBefore + 1) << "the ads start either way";
    EXPECT_TRUE(suite->crashReportCollectionEnabled()) << "whatever the result";
    EXPECT_EQ(m->sendAnalytics, c.sends);
    // In the second pass this also needs the first manager's subscription to have ended with its
    // object, or the number would still be above zero.
    EXPECT_EQ(suite->tokenSubscribers() > 0, c.sends);
    EXPECT_EQ(log.count(c.line), 1);
    // The object goes away in the next frame, and the log is cleared after that so the exact line
    // counts hold for the next answer.
    world.destroy(&m->gameObject());
    step();
    log.clear();
  }
}

// The early event is lost, not held back: after start-up the same call leaves exactly one entry in
// the queue, where a kept event would have made it two.
TEST_F(AnalysisManager, ACustomEventBeforeStartUpIsDroppedSilently) {
  auto* m = create();
  log.clear();
  m->CustomEvent("Session_1_min");
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().message;
  EXPECT_EQ(queue->size(), 0);
  EXPECT_TRUE(suite->events().empty());

  suite->answerDependencyCheck(analytics::DependencyStatus::Available);
  step();
  m->CustomEvent("Session_1_min");
  EXPECT_EQ(log.count("Quarn_Firebase_Session_1_min"), 1);
  ASSERT_EQ(queue->size(), 1);
  EXPECT_EQ(queued()[0].event.name, "Session_1_min") << "the prefix is for the log line only";
  EXPECT_TRUE(queued()[0].event.parameters.empty());
}

// CustomEvent returns normally when the suite refuses an event. The caller gets no exception, and
// the error line names the event and, for the first one, the suite's reason.
TEST_F(AnalysisManager, AFailedCustomEventIsLoggedAndSwallowed) {
  auto* m = started(QuarnAnalysisManager::FIREBASE);
  suite->failEvents("queue is full");
  m->CustomEvent("Rate_Us");
  EXPECT_EQ(log.count(eng::LogLevel::Error, "Custom event Rate_Us not sent: queue is full"), 1);
  suite->failEvents("");
  m->CustomEvent("bad name");
  EXPECT_TRUE(log.contains("Custom event bad name not sent"));
}

// The two routings the package uses, and the ones that send nothing.
TEST_F(AnalysisManager, AdReportsFollowTheRouting) {
  // The report to the engine analytics uses the application version as the parameter's name and
  // the ad kind as its value, so the expected name is read at run time.
  const std::string version = QuarnAnalysisManager::applicationVersion();
  struct Case {
    QuarnAnalysisManager::AnalyticsType type;
    const char* name;
    bool adsAnalysis, impression;
    // Two reports are made for each routing. NONE logs a line for each, hence 2, while the last
    // two routings send nothing and log nothing.
    int noAnalyticsLines;
  };
  const Case cases[] = {
      {QuarnAnalysisManager::UNITY, "UNITY", true, false, 0},
      {QuarnAnalysisManager::FIREBASE, "FIREBASE", false, true, 0},
      {QuarnAnalysisManager::NONE, "NONE", false, false, 2},
      {QuarnAnalysisManager::FACEBOOK, "FACEBOOK", false, false, 0},
      {QuarnAnalysisManager::FIREBASE_AND_GAMEANALYTICS, "FIREBASE_AND_GAMEANALYTICS", false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each routing gets its own world, services and queue, separate from the fixture's, so the
    // event counts start from zero.
    eng::World w;
    analytics::SimulatedAnalyticsSettings ss;
    auto q = analytics::makeMemoryEventQueue();
    ss.queue = q.get();
    auto& s = analytics::SimulatedAnalyticsSuite::install(w, ss);
    analytics::SimulatedEngineAnalyticsSettings es;
    es.queue = q.get();
    auto& e = analytics::SimulatedEngineAnalytics::install(w, es);
    // Instance is static and not tied to the world of one case, so it is emptied for the manager
    // of the new world.
    QuarnAnalysisManager::Instance.reset();
    auto* m = w.createObject("Analytics")->addComponent<QuarnAnalysisManager>();
    m->analyticsType = c.type;
    // dependencyCheckFrames is left at its default here, so the suite answers the check itself
    // within these frames. The assertion below stops the test if it has not.
    w.runFrames(3, 0.02);
    ASSERT_TRUE(m->sendAnalytics);
    log.clear();

    m->AdAnalysis(AdController::AdType::INTERSTITIAL);
    m->PaidAdAnalytics("Rewarded", paidImpression());

    if (c.adsAnalysis) {
      // Stops the test when there is no event, because the next lines read element 0.
      ASSERT_EQ(e.events().size(), 1u);
      EXPECT_EQ(e.events()[0].name, "Ads_Analysis");
      EXPECT_EQ(e.events()[0].parameters,
                (std::vector<analytics::Parameter>{{version, std::string("ad_interstitial")}}));
    } else {
      EXPECT_TRUE(e.events().empty());
    }
    if (c.impression) {
      ASSERT_EQ(s.events().size(), 1u);
      EXPECT_EQ(s.events()[0].name, "ad_impression");
      const std::vector<analytics::Parameter> six = {
          {"ad_platform", std::string("AppLovin")},       {"ad_source", std::string("SimulatedNetwork")},
          {"ad_unit_name", std::string("0123456789abcdef")}, {"ad_format", std::string("rewarded")},
          {"value", 0.0042},                              {"currency", std::string("USD")},
      };
      EXPECT_EQ(s.events()[0].parameters, six) << "six parameters, typed, in this order; the label is not sent";
      EXPECT_EQ(log.count("ad_impression " + analytics::formatParameters(six)), 1);
    } else {
      EXPECT_TRUE(s.events().empty());
    }
    // One for UNITY and one for FIREBASE, zero for the other three routings.
    EXPECT_EQ(q->size(), static_cast<std::int64_t>(s.events().size() + e.events().size())) << "all of it queued";
    EXPECT_EQ(log.count("No analytics sent"), c.noAnalyticsLines);
  }
}

// The routing is switched between the calls so that each report meets one that would send or log
// after start-up. Even NONE, which then logs a line for each report, stays silent here.
TEST_F(AnalysisManager, AdReportsBeforeStartUpSendNothing) {
  auto* m = create(QuarnAnalysisManager::UNITY);
  log.clear();
  m->AdAnalysis(AdController::BannerAdTypes::BANNER);
  m->analyticsType = QuarnAnalysisManager::FIREBASE;
  m->PaidAdAnalytics("Banner", paidImpression());
  m->analyticsType = QuarnAnalysisManager::NONE;
  m->AdAnalysis(AdController::AdType::REWARDED);
  EXPECT_EQ(queue->size(), 0);
  EXPECT_TRUE(log.lines().empty());
}

// The strings are fixed values and cannot be built from the enumerator names: NO_AD gives
// ad_no_reward. A kind without a value gives nullopt.
TEST_F(AnalysisManager, EveryAdKindHasItsEventValue) {
  using B = AdController::BannerAdTypes;
  using A = AdController::AdType;
  EXPECT_EQ(QuarnAnalysisManager::adEventValue(B::BANNER), "ad_banner");
  EXPECT_EQ(QuarnAnalysisManager::adEventValue(B::ADAPTIVE), "ad_adaptive_banner");
  EXPECT_EQ(QuarnAnalysisManager::adEventValue(B::NATIVE), "ad_native");
  EXPECT_EQ(QuarnAnalysisManager::adEventValue(B::IDLE_NATIVE), std::nullopt);
  const std::pair<A, const char*> full[] = {
      {A::STATIC, "ad_static"},
      {A::INTERSTITIAL, "ad_interstitial"},
      {A::REWARDED, "ad_rewarded"},
      {A::REWARDED_INTERSTITIAL, "ad_rewarded_interstitial"},
      {A::NO_AD, "ad_no_reward"},
      {A::OPEN_AD, "ad_app_open"},
      {A::OPEN_AD_MAX, "ad_app_open_max"},
      {A::INTERSTITIAL_LIMITED, "ad_limited_interstitial"},
  };
  for (const auto& [kind, value] : full) EXPECT_EQ(QuarnAnalysisManager::adEventValue(kind), value);

  // UNITY is the routing that sends ad kinds, so the empty event list comes from the missing value
  // and not from the routing.
  auto* m = started(QuarnAnalysisManager::UNITY);
  m->AdAnalysis(B::IDLE_NATIVE);
  EXPECT_TRUE(engine->events().empty()) << "an idle native sends nothing";
}

TEST_F(AnalysisManager, PushMessagesAreLoggedWithoutTheToken) {
  started(QuarnAnalysisManager::FIREBASE);
  log.clear();
  // The count matches the complete line, which ends after the colon, and the second check looks
  // for a piece of the token in all captured lines.
  suite->deliverToken("fcm-token-SECRET-123");
  EXPECT_EQ(log.count("Received Registration Token: "), 1);
  EXPECT_FALSE(log.contains("SECRET"));

  log.clear();
  // The data pairs are given with level before a, so the expected lines also show that they are
  // logged in the order delivered and not sorted by key.
  suite->deliverMessage({analytics::Notification{"Come back", "The house is quiet"}, {{"level", "2"}, {"a", "b"}}});
  std::vector<std::string> lines;
  for (const auto& l : log.lines()) lines.push_back(l.message);
  EXPECT_EQ(lines, (std::vector<std::string>{"Received a new message", "Title: Come back", "Body: The house is quiet",
                                             "Message data:", "level: 2", "a: b"}));
  log.clear();
  suite->deliverMessage({});
  EXPECT_EQ(log.lines().size(), 1u) << "no notification, no data: only the first line";
}

// The exception is caught and logged on the way, so step() returns normally and the controller's
// initialization is still counted once.
TEST_F(AnalysisManager, AFailingListenerIsLoggedAndTheControllerHasStartedBeforeIt) {
  auto* m = create();
  m->OnFirebaseInitialized.addListener([] { throw std::runtime_error("listener broke"); });
  const int inits = mediation().initializeCalls();
  suite->answerDependencyCheck(analytics::DependencyStatus::Available);
  step();
  EXPECT_EQ(mediation().initializeCalls(), inits + 1);
  EXPECT_EQ(log.count(eng::LogLevel::Error, "Unhandled error in OnFirebaseInitialized: listener broke"), 1);
}

TEST_F(AnalysisManager, ASecondManagerDestroysItsObjectAndTheFirstStays) {
  auto* first = create();
  auto* second = world.createObject("Second")->addComponent<QuarnAnalysisManager>();
  // The reference becomes empty when the component is destroyed, while the raw pointer beside it
  // must not be used after the next frame.
  eng::Ref<QuarnAnalysisManager> secondRef(second);
  step();
  EXPECT_FALSE(secondRef) << "destroyed with its object";
  EXPECT_EQ(QuarnAnalysisManager::Instance.get(), first);
  EXPECT_EQ(QuarnAnalysisManager::instance(), first);
  // The fixture leaves checks unanswered, so a second start of the suite would show up as a second
  // open check.
  EXPECT_EQ(suite->openDependencyChecks(), 1) << "only the first one starts the suite";

  world.destroy(&first->gameObject());
  step();
  // Cleared so that the single error counted below can only come from the one instance() call
  // after it.
  log.clear();
  EXPECT_EQ(QuarnAnalysisManager::instance(), nullptr);
  EXPECT_EQ(log.count(eng::LogLevel::Error,
                      "QuarnAnalysisManager instance is null. Make sure the instance is initialized before accessing it."),
            1);
}

// The key is the prefix tROAS followed by the label, so Rewarded is stored as tROASRewarded. A
// label that was never stored reads as the text 0.
TEST_F(AnalysisManager, AdValuesAreStoredUnderTheirPrefix) {
  EXPECT_EQ(QuarnAnalysisManager::getAdValue("Rewarded"), "0");
  QuarnAnalysisManager::setAdValue("Rewarded", "0.25");
  EXPECT_EQ(eng::Prefs::GetString("tROASRewarded"), "0.25");
  EXPECT_EQ(QuarnAnalysisManager::getAdValue("Rewarded"), "0.25");
}

}  // namespace
