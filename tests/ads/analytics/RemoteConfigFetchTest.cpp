// The analytics manager's remote-configuration path on a fake web client: the fetch after
// the suite's start-up, the copy into the records and QuarnRemoteConfig, the log filter from
// deviceIds, and the failures that leave every default in force.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/PackageState.h"
#include "ads/AdsTypes.h"
#include "ads/analytics/QuarnAnalysisManager.h"
#include "ads/constants/AdConstants.h"
#include "ads/controller/AdController.h"
#include "ads/controller/AdLinks.h"
#include "ads/core/EndpointSettings.h"
#include "ads/remote/JsonHelper.h"
#include "ads/remote/QuarnRemoteConfig.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/KeyValueStore.h"
#include "sdk/analytics/SimulatedAnalyticsSuite.h"
#include "sdk/mediation/SimulatedMediationSdk.h"

namespace {

namespace analytics = sdk::analytics;
using Record = QuarnAnalysisManager::FirebaseRemoteData;
using eng::FakeHttpClient;
using eng::HttpError;

// The id this device reports through AdController::configure. The deviceIds test puts the same
// constant in the fetched list, so the two must stay equal for the log to open.
constexpr const char* kDeviceId = "test-device-0001";

// Fixture that drives one fetch by hand. start() builds the ad object and runs frames until the
// request is out, answer() replies and lets the values be copied, and the tests then read the
// static settings, the log and the event count. Nothing arrives until a test answers.
class RemoteConfigFetch : public testing::Test {
 protected:
  RemoteConfigFetch() : previousStore_(eng::Prefs::install(eng::makeMemoryStore())) {
    ads::registerAdsTypes(eng::TypeRegistry::instance());
    ads::resetPackageState();
    eng::Log::setStderr(false);
    ads::EndpointSettings endpoints;
    endpoints.remoteConfigUrl = "https://config.test/values";
    // Set after the package reset, which would put the endpoints back to their start values.
    ads::EndpointSettings::set(endpoints);
    // The world takes ownership of the client and this pointer only borrows it. The cast is valid
    // because install returns the very object passed in.
    http = &static_cast<FakeHttpClient&>(eng::HttpClient::install(world, std::make_unique<FakeHttpClient>()));
    auto settings = sdk::mediation::SimulatedMediationSettings::loadFile(
        sdk::mediation::SimulatedMediationSettings::defaultFile());
    if (settings) sdk::mediation::SimulatedMediationSdk::install(world, settings.value());
    analytics::SimulatedAnalyticsSettings suiteSettings;
    // The dependency check keeps its default, so the suite answers it without help and start()
    // only has to run frames.
    suiteSettings.queue = queue.get();
    analytics::SimulatedAnalyticsSuite::install(world, suiteSettings);
    AdController::configure(world, {nullptr, kDeviceId});
  }
  ~RemoteConfigFetch() override {
    ads::resetPackageState();
    eng::Log::setFilter(eng::LogLevel::Info);
    eng::Prefs::install(std::move(previousStore_));
  }

  // The ad object as the start-up scene has it; runs until the fetch has been sent.
  QuarnAnalysisManager* start() {
    auto* obj = world.createObject("Ads");
    auto* controller = obj->addComponent<AdController>();
    manager = obj->addComponent<QuarnAnalysisManager>();
    manager->adController = eng::Ref<AdController>(controller);
    // Added before any frame runs, so an event raised during start-up would be counted too.
    manager->OnRemoteConfigInitialized.addListener([this] { ++initialized; });
    eng::Log::setFilter(eng::LogLevel::Info);
    // At most ten frames, so a request that never comes fails the check below instead of looping
    // forever. An answered request must have left the list, since the failure test calls start()
    // once per case on the same client.
    for (int i = 0; i < 10 && http->requests().empty(); ++i) step();
    EXPECT_EQ(http->requests().size(), 1u);
    eng::Log::setFilter(eng::LogLevel::Info);
    return manager;
  }
  void answer(eng::HttpResponse response) {
    // A fatal failure in a helper leaves only the helper, so the test body would carry on with its
    // own checks after it.
    ASSERT_TRUE(http->respond(std::move(response)));
    step(3);  // the answer, the activation, the listeners
  }
  void step(int frames = 1) { world.runFrames(frames, 0.02); }

  std::unique_ptr<eng::KeyValueStore> previousStore_;
  // Declared before the world because the suite in it holds a raw pointer to this queue and must
  // be gone first.
  std::unique_ptr<analytics::EventQueue> queue = analytics::makeMemoryEventQueue();
  eng::World world;
  FakeHttpClient* http = nullptr;
  QuarnAnalysisManager* manager = nullptr;
  // Counts how often OnRemoteConfigInitialized was raised. The failure test sets it back to zero
  // for each case.
  int initialized = 0;
  eng::LogCapture log;
};

TEST_F(RemoteConfigFetch, FetchedValuesFillTheRemoteSettings) {
  start();
  EXPECT_EQ(http->requests()[0].request.url, "https://config.test/values");
  // The body mixes the forms a value may take: a whole number, a fraction, a flag as text and a
  // plain flag. It leaves out gameplay_timer_ad on purpose and adds a key that no setting uses.
  answer(FakeHttpClient::answer(200, R"({"Rate_us_popup": 120, "adDelayTime_sdk": 2.9, "Inter_Pause": "true",
                                         "Use_AppOpen_Ad": false, "unknown_key": 5})"));
  EXPECT_EQ(log.count("Fetch completed successfully!"), 1);
  EXPECT_TRUE(log.contains("Remote data loaded and ready (last fetch time "));
  EXPECT_EQ(QuarnRemoteConfig::Rate_us_popup, 120);
  EXPECT_EQ(QuarnRemoteConfig::adDelayTime_sdk, 2) << "truncated toward zero";
  EXPECT_TRUE(QuarnRemoteConfig::Inter_Pause);
  EXPECT_FALSE(QuarnRemoteConfig::Use_AppOpen_Ad);
  EXPECT_EQ(QuarnRemoteConfig::gameplay_timer_ad, 60) << "a missing key keeps its default";
  EXPECT_EQ(log.count("Remote Config key 'gameplay_timer_ad' not found."), 1);
  EXPECT_EQ(log.count("Remote Config key 'Rate_us_popup' found its value'120'."), 1);
  EXPECT_EQ(log.count(AdConstants::Colorize("Custom Firebase Fetched", "Green", true)), 1);
  EXPECT_EQ(initialized, 1);
}

// A value its field cannot read keeps the field's default with one warning naming the key;
// the readable forms (2.9 or "7.99" for a time, "yes" for a flag) still convert.
TEST_F(RemoteConfigFetch, AValueOfTheWrongTypeKeepsItsDefault) {
  start();
  answer(FakeHttpClient::answer(200, R"({"Rate_us_popup": "forty", "adDelayTime_sdk": {"x": 1},
                                         "gameplay_timer_ad": [5], "Use_AppOpen_Ad": "maybe",
                                         "Inter_Pause": "yes", "Inter_Avatar": "off", "Inter_Home_Escaped": "7.99"})"));
  EXPECT_EQ(QuarnRemoteConfig::Rate_us_popup, 60);
  EXPECT_EQ(QuarnRemoteConfig::adDelayTime_sdk, 10) << "0 would leave no gap between full-screen ads";
  EXPECT_EQ(QuarnRemoteConfig::gameplay_timer_ad, 60);
  EXPECT_TRUE(QuarnRemoteConfig::Use_AppOpen_Ad);
  // The default is false, so true here shows that the text yes was converted and not skipped.
  EXPECT_TRUE(QuarnRemoteConfig::Inter_Pause);
  EXPECT_FALSE(QuarnRemoteConfig::Inter_Avatar);
  EXPECT_FALSE(QuarnRemoteConfig::Inter_Home_Escaped) << "a number is no flag";
  // Only the five refused keys are listed; Inter_Pause and Inter_Avatar were readable.
  for (const char* key : {"Rate_us_popup", "adDelayTime_sdk", "gameplay_timer_ad", "Use_AppOpen_Ad", "Inter_Home_Escaped"})
    EXPECT_TRUE(log.contains(std::string("Remote Config key '") + key + "' has the value")) << key;
  // The warning prints the value as compact JSON, so the space after the colon in the body is
  // gone.
  EXPECT_TRUE(log.contains("Remote Config key 'adDelayTime_sdk' has the value '{\"x\":1}', which is not a number; "
                           "its default stays in force"));
  EXPECT_EQ(initialized, 1);
}

// The event is raised once for a failed fetch as well, so code that waits for it goes on with the
// defaults.
TEST_F(RemoteConfigFetch, EveryFailureKeepsTheDefaultsAndStillRaisesTheEvent) {
  struct Case {
    const char* what;
    eng::HttpResponse response;
    const char* reasonLine;
  };
  // Only status 429 is reported as throttling. A lost connection, a time-out, a server error and
  // an unreadable body all share the general reason.
  const Case cases[] = {
      {"no network", FakeHttpClient::failure(HttpError::Connect), "Fetch failed for unknown reason"},
      {"a time-out", FakeHttpClient::failure(HttpError::Timeout), "Fetch failed for unknown reason"},
      {"a server error", FakeHttpClient::answer(500, ""), "Fetch failed for unknown reason"},
      {"a garbage body", FakeHttpClient::answer(200, "{{{"), "Fetch failed for unknown reason"},
      {"throttled", FakeHttpClient::answer(429, "", {{"retry-after", "60"}}), "Fetch throttled until "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The last case's manager and controller must not be in the statics when start() creates the
    // next pair.
    QuarnAnalysisManager::Instance.reset();
    AdController::resetStaticState();
    analytics::HttpRemoteConfig::install(world);  // a fresh service: no throttle left from the last case
    initialized = 0;
    log.clear();
    start();
    answer(c.response);
    EXPECT_EQ(log.count("Fetch encountered an error."), 1);
    EXPECT_EQ(log.count(AdConstants::Colorize("Firebase Local Json Activated", "Red", true)), 1);
    EXPECT_TRUE(log.contains(c.reasonLine));
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(QuarnRemoteConfig::Rate_us_popup, 60);
    EXPECT_FALSE(QuarnRemoteConfig::Inter_Pause);
    // Removes this case's manager before the next start(), which creates another one and points
    // manager at it.
    world.destroy(&manager->gameObject());
    step();
  }
}

TEST_F(RemoteConfigFetch, ThisDevicesIdInDeviceIdsOpensTheLog) {
  start();
  // The value is a string that itself contains a JSON array, hence the escaped quotes. Put
  // together it reads ["other", "test-device-0001"], and the id is found in second place.
  answer(FakeHttpClient::answer(200, std::string(R"({"deviceIds": "[\"other\", \")") + kDeviceId + R"(\"]"})"));
  EXPECT_EQ(QuarnRemoteConfig::deviceIds, (std::vector<std::string>{"other", kDeviceId}));
  EXPECT_EQ(log.count("Id Found Enabling All logs."), 1);
  EXPECT_EQ(eng::Log::filter(), eng::LogLevel::Info);
}

TEST_F(RemoteConfigFetch, AMalformedDeviceIdsStopsNeitherTheLaterKeysNorTheEvent) {
  start();
  // The bad list comes first and the two flags after it, so giving up at the first error would
  // leave both at their defaults. The number 1 is accepted as a flag, unlike the 7.99 in the test
  // above.
  answer(FakeHttpClient::answer(200, R"({"deviceIds": "not a list", "Inter_Pause": true, "Inter_Home_Escaped": 1})"));
  EXPECT_TRUE(QuarnRemoteConfig::deviceIds.empty());
  EXPECT_TRUE(log.contains("Remote Config key 'deviceIds' is not a JSON array of strings"));
  EXPECT_TRUE(QuarnRemoteConfig::Inter_Pause) << "a key after deviceIds";
  EXPECT_TRUE(QuarnRemoteConfig::Inter_Home_Escaped);
  EXPECT_EQ(log.count("Id not Found Disable All logs."), 1);
  // An unreadable list counts as one without this device, so the filter goes up to warnings.
  EXPECT_EQ(eng::Log::filter(), eng::LogLevel::Warning);
  EXPECT_EQ(initialized, 1);
}

// The record's name has to contain the key, not the other way round: Device_Settings takes the
// value of Device, and the key _ fits all three names.
TEST_F(RemoteConfigFetch, RecordsMatchEveryKeyTheirNameContains) {
  start();
  int notified = 0;
  // Records are added after start(), which creates the manager, and before answer(), which copies
  // the values into them. The manager and the test share each record, so the test can read the
  // result from the returned pointer.
  auto record = [&](const char* name, Record::DataType type) {
    auto r = std::make_shared<Record>();
    r->name = name;
    r->type = type;
    r->onFetched = std::make_shared<Record::RemoteEvent>();
    r->onFetched->addListener([&](Record&) { ++notified; });
    manager->remote_Data.push_back(r);
    return r;
  };
  auto settings = record("Device_Settings", Record::JSON);
  auto number = record("gameplay_timer_ad", Record::NUMBER);
  auto flag = record("Inter_Pause", Record::BOOLEAN);
  answer(FakeHttpClient::answer(200, R"({"_": "0", "Device": {"platform": "Android"}, "gameplay_timer_ad": -7.8,
                                         "Inter_Pause": "yes"})"));
  EXPECT_EQ(settings->DefaultValue_Json, R"({"platform":"Android"})") << "the last matching key wins";
  // The key _ first gives this record 0, and its own key then replaces that with -7.8, stored as
  // -7; rounding down would give -8.
  EXPECT_EQ(number->DefaultValue_Number, -7) << "truncated toward zero";
  EXPECT_TRUE(flag->DefaultValue_Boolean);
  // "_" matches all three records, each of the others one.
  EXPECT_EQ(notified, 6);
}

// The request sent by start() is left unanswered, so the second call finds it still open. The
// event stays unraised because neither fetch has ended.
TEST_F(RemoteConfigFetch, AFetchWhileOneRunsLogsPendingAndRaisesNothing) {
  start();
  manager->FetchFireBase();
  step();
  EXPECT_EQ(log.count("Latest Fetch call still pending."), 1);
  EXPECT_EQ(initialized, 0);
}

TEST(JsonHelperRead, ArraysOfAnyElementType) {
  EXPECT_EQ(JsonHelper::FromJson<std::string>(R"(["a", "b"])").value(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(JsonHelper::FromJson<int>("[1, 2, 3]").value(), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(JsonHelper::FromJson<std::string>("[]").value().empty());
  // The mixed array shows that a number is not turned into a string. The last text starts with a
  // good array but goes on after it, so the whole input has to be valid and not just its
  // beginning.
  for (const char* bad : {"", "\"a\"", "[1, \"a\"]", "{\"a\": 1}", "[\"a\"] }, {\"x\": 1"})
    EXPECT_FALSE(JsonHelper::FromJson<std::string>(bad)) << bad;
}

}  // namespace
