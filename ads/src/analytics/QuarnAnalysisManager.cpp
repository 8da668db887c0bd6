/*
 * Brings up analytics, starts the ads behind it and applies remote configuration. Start wires two
 * events and launches InitFirebase, whose end, good or bad, raises OnFirebaseInitialized; that
 * starts the ad controller and then the remote fetch. The fetch runs through onFetchEnded and
 * onActivated, which copies values into the records before OnRemoteConfigInitialized starts the
 * direct SDK and the start-up banner. The reporting methods share sendAnalytics and stay silent
 * until the suite is up. Callbacks hold an eng::Ref and do nothing once the component is gone.
 */
#include "ads/analytics/QuarnAnalysisManager.h"

#include <climits>
#include <cmath>
#include <ctime>
#include <exception>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ads/constants/AdConstants.h"
#include "ads/core/DeviceIdentifier.h"
#include "ads/core/EndpointSettings.h"
#include "ads/core/Guarded.h"
#include "ads/device/DeviceSettingsManager.h"
#include "ads/remote/JsonHelper.h"
#include "ads/remote/QuarnRemoteConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "sdk/analytics/EngineAnalytics.h"
#include "sdk/analytics/EventUploader.h"
#include "engine/core/JsonText.h"


namespace analytics = sdk::analytics;
using analytics::ConsentStatus;
using analytics::ConsentType;
using analytics::DependencyStatus;

void QuarnAnalysisManager::Bind(eng::TypeBuilder<QuarnAnalysisManager>& t) {
  t.field("adController", &QuarnAnalysisManager::adController, "the ad controller started after the suite")
      .field("analyticsType", &QuarnAnalysisManager::analyticsType,
             "ad report routing: 0 UNITY, 1 FIREBASE, 2 FACEBOOK, 3 NONE, 4 FIREBASE_AND_GAMEANALYTICS")
      .field("OnFirebaseInitialized", &QuarnAnalysisManager::OnFirebaseInitialized,
             "raised when the suite's start-up has ended, successfully or not")
      .field("OnRemoteConfigInitialized", &QuarnAnalysisManager::OnRemoteConfigInitialized,
             "raised when remote values are in force")
      .method("CustomEvent", &QuarnAnalysisManager::CustomEvent, "sends the named custom event")
      .method("InitGameAnalytics", &QuarnAnalysisManager::InitGameAnalytics)
      .method("ShowBannerOnIntialization", &QuarnAnalysisManager::ShowBannerOnIntialization);
}

// Logs an error and returns null when no manager is alive, so callers have to test the result
// before using it.
QuarnAnalysisManager* QuarnAnalysisManager::instance() {
  if (auto* m = Instance.get()) return m;
  eng::Log::error("QuarnAnalysisManager instance is null. Make sure the instance is initialized before accessing it.");
  return nullptr;
}

std::string QuarnAnalysisManager::applicationVersion() { return TIPTOE_VERSION; }

void QuarnAnalysisManager::Awake() {
  // The first manager keeps the slot. A later one asks for its whole game object to be destroyed
  // and sets duplicate_, which makes its Start return before it can wire listeners or start the
  // suite a second time.
  if (auto* live = Instance.get(); live && live != this) {
    duplicate_ = true;
    world().destroy(&gameObject());
    return;
  }
  Instance = eng::Ref<QuarnAnalysisManager>(this);
  AdLinks::of(world()).analytics = eng::refTo<IAdAnalytics>(this);
  // The queued events leave the device through the collector of the endpoint settings.
  if (!analytics::EventUploader::find(world())) {
    // A world that already has an uploader keeps it with the settings it was installed with; a
    // later manager changes neither those nor the queue capacity. The capacity belongs to the
    // process-wide queue, while the uploader belongs to the world.
    const auto& e = ads::EndpointSettings::current();
    analytics::EventQueue::process().setCapacity(e.queueCapacity);
    analytics::UploadSettings upload;
    upload.collectorUrl = e.collectorUrl;
    upload.timeoutMs = e.uploadTimeoutMs;
    upload.connectTimeoutMs = e.connectTimeoutMs;
    upload.caFile = e.caFile;
    upload.batchSize = e.uploadBatchSize;
    upload.intervalSeconds = e.uploadIntervalSeconds;
    upload.retryMinSeconds = e.retryMinSeconds;
    upload.retryMaxSeconds = e.retryMaxSeconds;
    upload.deviceId = ads::deviceUniqueIdentifier();
    upload.serviceVersion = applicationVersion();
    analytics::EventUploader::install(world(), std::move(upload));
  }
}

void QuarnAnalysisManager::Start() {
  if (duplicate_) return;
  eng::Ref<QuarnAnalysisManager> self(this);
  // Both events get their listeners before InitFirebase is started, so the start-up cannot end
  // with nobody listening. The controller's listener is added ahead of the fetch listener, and the
  // direct SDK's ahead of the start-up banner's.
  OnFirebaseInitialized.addListener([self] {
    QuarnAnalysisManager* m = self.get();
    if (!m) return;
    if (auto* controller = m->adController.get()) controller->StartAdController();
    else eng::Log::warning("QuarnAnalysisManager: no ad controller to start");
  });
  // The remote values are asked for once the suite's start-up has ended, either way.
  OnFirebaseInitialized.addListener([self] {
    if (auto* m = self.get()) m->FetchFireBase();
  });
  OnRemoteConfigInitialized.addListener([self] {
    if (auto* m = self.get())
      if (IDirectBannerManager* direct = SettingsLinks::of(m->world()).directBanner.get()) direct->InitializeAdMob();
  });
  OnRemoteConfigInitialized.addListener([self] {
    if (auto* m = self.get()) m->ShowBannerOnIntialization();
  });
  startRoutine(InitFirebase());
  SetupPluginRemoteData();
}

void QuarnAnalysisManager::OnDestroy() {
  // Looks the suite up as an existing service, so teardown does nothing if the world no longer has
  // one. An id of 0 means the subscription was not made, as happens when the dependency check
  // fails or the component dies before the answer arrives.
  if (auto* suite = world().service<analytics::AnalyticsSuite>()) {
    if (tokenSubscription_ != 0) suite->unsubscribe(tokenSubscription_);
    if (messageSubscription_ != 0) suite->unsubscribe(messageSubscription_);
  }
}

eng::Routine QuarnAnalysisManager::InitFirebase() {
  analytics::AnalyticsSuite::of(world()).setConsent({
      {ConsentType::AdUserData, ConsentStatus::Granted},
      {ConsentType::AnalyticsStorage, ConsentStatus::Granted},
      {ConsentType::AdPersonalization, ConsentStatus::Granted},
      {ConsentType::AdStorage, ConsentStatus::Granted},
  });

  eng::Log::info("Checking Dependencies");
  // Clears any earlier answer, since the wait below ends as soon as dependencyAnswer_ holds a
  // value. The reset has to precede the check, or an answer given at once would be wiped and the
  // routine would wait on.
  dependencyAnswer_.reset();
  eng::Ref<QuarnAnalysisManager> self(this);
  analytics::AnalyticsSuite::of(world()).checkAndFixDependencies([self](DependencyStatus s) {
    if (auto* m = self.get()) m->dependencyAnswer_ = s;
  });
  // The condition holds only `this` (the routine dies with the component): GCC 12 destroys
  // a co_await temporary twice, which a lambda owning heap state does not survive.
  co_await eng::WaitUntil{[this] { return dependencyAnswer_.has_value(); }};

  // Whatever goes wrong while the suite comes up, the ads start below all the same.
  ads::guarded("QuarnAnalysisManager: analytics start-up", [&] {
    // The checks run in order: a dependency status other than Available ends the attempt, then a
    // missing default app does. Only when both pass are the push subscriptions made.
    auto& suite = analytics::AnalyticsSuite::of(world());
    suite.setCrashReportCollectionEnabled(true);
    if (*dependencyAnswer_ != DependencyStatus::Available) {
      eng::Log::info("=================> Firebase Initialization Failed =================>");
    } else if (auto app = suite.defaultApp(); !app) {
      eng::Log::warning("QuarnAnalysisManager: " + app.error());
    } else {
      // Until this is set, CustomEvent, AdAnalysis and PaidAdAnalytics return without sending. It
      // stays as it was when the dependencies or the default app are not available, so ads can run
      // with reporting off.
      sendAnalytics = true;
      tokenSubscription_ = suite.onTokenReceived([self](const std::string& token) {
        if (auto* m = self.get()) m->OnTokenReceived(token);
      });
      messageSubscription_ = suite.onMessageReceived([self](const analytics::PushMessage& message) {
        if (auto* m = self.get()) m->OnMessageReceived(message);
      });
      eng::Log::info("=================> Firebase Initialized Successfully =================>");
    }
  });

  // A listener that fails ends the start-up here; the failure goes to the log rather than
  // ending the game.
  try {
    // Raised after a failed start-up too. The controller and the remote fetch hang on this event,
    // so skipping it on failure would leave the game without ads and without remote values.
    OnFirebaseInitialized.invoke();
  } catch (const std::exception& e) {
    eng::Log::error(std::string("Unhandled error in OnFirebaseInitialized: ") + e.what());
  } catch (...) {
    eng::Log::error("Unhandled error in OnFirebaseInitialized");
  }
}

void QuarnAnalysisManager::CustomEvent(const std::string& eventName) { CustomEvent(eventName, {}); }

// Sends the numbers as parameters, or uses the plain overload when there are none. The prefix
// appears in the log line alone: "level_up" is logged as "Quarn_Firebase_level_up" but sent as
// "level_up". A refused event and a standard exception both end in the log, so a caller never has
// to handle a failed report.
void QuarnAnalysisManager::CustomEvent(const std::string& eventName, const NumberParameters& numbers) {
  if (!sendAnalytics) return;
  eng::Log::info("Quarn_Firebase_" + eventName);
  try {
    auto& suite = analytics::AnalyticsSuite::of(world());
    std::vector<analytics::Parameter> parameters;
    for (const auto& [name, value] : numbers) parameters.push_back({name, value});
    auto st = parameters.empty() ? suite.logEvent(eventName) : suite.logEvent(eventName, std::move(parameters));
    if (!st)
      eng::Log::error("Custom event " + eventName + " not sent: " + st.error());
  } catch (const std::exception& e) {
    eng::Log::error("Custom event " + eventName + " not sent: " + e.what());
  }
}

// Maps a banner kind to the value reported for it. An empty result means the kind is not reported:
// IDLE_NATIVE has none, and reportAdKind drops it before looking at the routing.
std::optional<std::string> QuarnAnalysisManager::adEventValue(AdController::BannerAdTypes type) {
  switch (type) {
    case AdController::BannerAdTypes::BANNER: return "ad_banner";
    case AdController::BannerAdTypes::ADAPTIVE: return "ad_adaptive_banner";
    case AdController::BannerAdTypes::NATIVE: return "ad_native";
    case AdController::BannerAdTypes::IDLE_NATIVE: return std::nullopt;
  }
  return std::nullopt;
}

// Counterpart for the full-screen kinds. Each listed kind has a value, NO_AD included, which
// reports "ad_no_reward"; the return after the switch covers a number outside the enum.
std::optional<std::string> QuarnAnalysisManager::adEventValue(AdController::AdType type) {
  switch (type) {
    case AdController::AdType::STATIC: return "ad_static";
    case AdController::AdType::INTERSTITIAL: return "ad_interstitial";
    case AdController::AdType::REWARDED: return "ad_rewarded";
    case AdController::AdType::REWARDED_INTERSTITIAL: return "ad_rewarded_interstitial";
    case AdController::AdType::NO_AD: return "ad_no_reward";
    case AdController::AdType::OPEN_AD: return "ad_app_open";
    case AdController::AdType::OPEN_AD_MAX: return "ad_app_open_max";
    case AdController::AdType::INTERSTITIAL_LIMITED: return "ad_limited_interstitial";
  }
  return std::nullopt;
}

void QuarnAnalysisManager::AdAnalysis(AdController::BannerAdTypes type) {
  if (sendAnalytics) reportAdKind(adEventValue(type));
}

void QuarnAnalysisManager::AdAnalysis(AdController::AdType type) {
  if (sendAnalytics) reportAdKind(adEventValue(type));
}

// Routes one ad kind by analyticsType. Under UNITY a BANNER becomes the event "Ads_Analysis" with
// the application version as the parameter name and "ad_banner" as its value. NONE only leaves a
// log line, and the remaining routes send nothing from here; under FIREBASE the paid impressions
// go out through PaidAdAnalytics instead.
void QuarnAnalysisManager::reportAdKind(const std::optional<std::string>& value) {
  if (!value) return;
  switch (analyticsType) {
    case NONE:
      eng::Log::info("No analytics sent");
      break;
    case UNITY:
      if (auto st = analytics::EngineAnalytics::of(world()).customEvent("Ads_Analysis", {{applicationVersion(), *value}});
          !st)
        eng::Log::warning("Ads_Analysis not sent: " + st.error());
      break;
    default:
      break;
  }
}

void QuarnAnalysisManager::PaidAdAnalytics(const std::string& label, const sdk::mediation::AdInfo& adInfo) {
  if (!sendAnalytics) return;
  switch (analyticsType) {
    case NONE:
      eng::Log::info("No analytics sent");
      break;
    case FIREBASE: {
      // One paid impression, taken from the mediation's report. The platform and the currency are
      // fixed texts, so the revenue passed in has to be in US dollars already; nothing here
      // converts it.
      std::vector<analytics::Parameter> impression = {
          {"ad_platform", std::string("AppLovin")},
          {"ad_source", adInfo.networkName},
          {"ad_unit_name", adInfo.adUnitIdentifier},
          {"ad_format", adInfo.adFormat},
          {"value", adInfo.revenue},
          {"currency", std::string("USD")},
      };
      // The text is built first because the parameters are moved into logEvent, after which the
      // vector can no longer be read for the log line.
      const std::string text = analytics::formatParameters(impression);
      if (auto st = analytics::AnalyticsSuite::of(world()).logEvent("ad_impression", std::move(impression)); !st)
        eng::Log::warning("ad_impression not sent: " + st.error());
      eng::Log::info("ad_impression " + text);
      break;
    }
    default:
      break;
  }
}

void QuarnAnalysisManager::OnGameAnalyticsInitialized(bool) {
  eng::Log::info("GameAnalytics Initialized");
  if (auto* controller = adController.get()) controller->StartAdController();
}

void QuarnAnalysisManager::ShowBannerOnIntialization() {
  // One request path for the start-up banner: the controller's, which clears its flag.
  if (auto* controller = adController.get()) controller->ShowBannerOnIntialization();
}

// Stores a value under "tROAS" plus the name, so "Day1" is kept as "tROASDay1". getAdValue has to
// build the same key, and it answers the text "0" for a name that was never stored.
void QuarnAnalysisManager::setAdValue(const std::string& name, const std::string& value) {
  eng::Prefs::SetString("tROAS" + name, value);
}

std::string QuarnAnalysisManager::getAdValue(const std::string& name) { return eng::Prefs::GetString("tROAS" + name, "0"); }

void QuarnAnalysisManager::OnTokenReceived(const std::string&) {
  // The token addresses this installation's pushes: it stays out of the log.
  eng::Log::info("Received Registration Token: ");
}

// The notification and the data pairs are independent: a message with data alone logs just its
// pairs, and one without either leaves a single line.
void QuarnAnalysisManager::OnMessageReceived(const analytics::PushMessage& message) {
  eng::Log::info("Received a new message");
  if (message.notification) {
    eng::Log::info("Title: " + message.notification->title);
    eng::Log::info("Body: " + message.notification->body);
  }
  if (!message.data.empty()) {
    eng::Log::info("Message data:");
    for (const auto& [key, value] : message.data) eng::Log::info(key + ": " + value);
  }
}

// --- Remote configuration ---------------------------------------------------------------------

namespace {

// Formats epoch seconds as UTC, dropping any fraction: 86400.7 gives "1970-01-02T00:00:00Z". Zero
// and negative times mean no fetch has happened and read "never".
std::string utcText(double epochSeconds) {
  if (epochSeconds <= 0) return "never";
  const std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

// The FetchValue methods reach the configuration through the current world rather than a manager
// instance. With no current world this is null, and activated() then treats the key as not found.
sdk::analytics::RemoteConfig* remoteConfig() {
  eng::World* world = eng::World::current();
  return world ? &sdk::analytics::RemoteConfig::of(*world) : nullptr;
}

// An empty result covers both a missing key and a missing world. It is logged here, so the
// FetchValue methods just return their default.
std::optional<sdk::analytics::ConfigValue> activated(const std::string& name) {
  auto* rc = remoteConfig();
  auto v = rc ? rc->getValue(name) : std::nullopt;
  if (!v) eng::Log::info("Remote Config key '" + name + "' not found.");
  return v;
}

// A value the field's type cannot read ("forty" for a time, {"x":1} for a flag): one warning
// names the key, and the field keeps what it had, since 0 or false there (no gap between
// full-screen ads, a flag switched off) would be a value nobody set.
template <class T>
T keepDefault(const std::string& name, const sdk::analytics::ConfigValue& v, const char* wanted, const T& fallback) {
  // The cut at 60 counts bytes and can land inside a multi-byte character, so toValidUtf8 runs
  // after it. A 200-byte value shows its first 60 bytes and then "...".
  std::string shown = eng::toValidUtf8(v.asString().substr(0, 60));
  if (v.asString().size() > 60) shown += "...";
  eng::Log::warning("Remote Config key '" + name + "' has the value '" + shown + "', which is not " + wanted +
                    "; its default stays in force");
  return fallback;
}

// Rounds toward zero and limits to the range of int: 3.9 gives 3, -3.9 gives -3, 1e12 gives
// INT_MAX. The limit comes before the cast because converting an out-of-range double to int is
// undefined behaviour; NaN has no order to clamp by and becomes 0.
int truncatedInt(double d) {
  if (std::isnan(d)) return 0;
  return static_cast<int>(std::clamp(std::trunc(d), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Drops the ".0" that JSON writes for a whole double, so 40.0 is logged as "40" while 2.5 stays
// "2.5".
std::string numberText(double d) {
  std::string t = eng::dumpJson(nlohmann::json(d));
  if (t.size() > 2 && t.compare(t.size() - 2, 2, ".0") == 0) t.resize(t.size() - 2);
  return t;
}

}  // namespace

// The default comes back in two cases: the key is missing, or its value does not read as a
// boolean. The second also warns through keepDefault, so a typing mistake in the remote console
// shows up in the log.
template <>
bool QuarnAnalysisManager::FetchValue<bool>(const std::string& name, const bool& defaultValue) {
  auto v = activated(name);
  if (!v) return defaultValue;
  const auto read = v->readBool();
  if (!read) return keepDefault(name, *v, "a boolean", defaultValue);
  const bool b = *read;
  eng::Log::info("Remote Config key '" + name + "' found its value'" + (b ? "True" : "False") + "'.");
  return b;
}

// Reads a double and truncates it, so a remote value of 2.7 is logged as "2.7" but returned as 2.
// A value that is no number leaves the default in force.
template <>
int QuarnAnalysisManager::FetchValue<int>(const std::string& name, const int& defaultValue) {
  auto v = activated(name);
  if (!v) return defaultValue;
  const auto read = v->readDouble();
  if (!read) return keepDefault(name, *v, "a number", defaultValue);
  const double d = *read;
  eng::Log::info("Remote Config key '" + name + "' found its value'" + numberText(d) + "'.");
  return truncatedInt(d);
}

// Any activated value is acceptable as text, so the default is used only when the key is missing;
// an empty remote text replaces it.
template <>
std::string QuarnAnalysisManager::FetchValue<std::string>(const std::string& name, const std::string& defaultValue) {
  auto v = activated(name);
  if (!v) return defaultValue;
  eng::Log::info("Remote Config key '" + name + "' found its value'" + v->asString() + "'.");
  return v->asString();
}

// Expects a JSON array such as ["a","b"], which gives a list of two. The default is replaced as a
// whole or not at all; a list that fails to parse is never merged into it.
template <>
std::vector<std::string> QuarnAnalysisManager::FetchValue<std::vector<std::string>>(
    const std::string& name, const std::vector<std::string>& defaultValue) {
  auto v = activated(name);
  if (!v) return defaultValue;
  eng::Log::info("Remote Config key '" + name + "' found its value'" + v->asString() + "'.");
  auto list = JsonHelper::FromJson<std::string>(v->asString());
  if (!list) {
    // A malformed list stays a warning: the keys after it and the listeners still run.
    eng::Log::warning("Remote Config key '" + name + "' is not a JSON array of strings (" + list.error() +
                      "); its default stays in force");
    return defaultValue;
  }
  return std::vector<std::string>(list.value().begin(), list.value().end());
}

void QuarnAnalysisManager::FetchFireBase() {
  try {
    auto& rc = sdk::analytics::RemoteConfig::of(world());
    const auto& endpoints = ads::EndpointSettings::current();
    // The endpoint has to be in place before fetch() is called, since that call carries no address
    // of its own.
    rc.setEndpoint({endpoints.remoteConfigUrl, endpoints.remoteConfigTimeoutMs, endpoints.connectTimeoutMs,
                    endpoints.caFile});
    eng::Ref<QuarnAnalysisManager> self(this);
    rc.fetch(0, [self](const sdk::analytics::FetchResult& r) {
      if (auto* m = self.get()) m->onFetchEnded(r);
    });
  } catch (const std::exception& e) {
    eng::Log::error(e.what());
  }
}

void QuarnAnalysisManager::onFetchEnded(const sdk::analytics::FetchResult& result) {
  using sdk::analytics::FetchFailureReason;
  using sdk::analytics::LastFetchStatus;
  // The result flags choose just the first log line; what happens next depends on lastFetchStatus.
  // Success activates the values and leaves the event to onActivated, Failure raises it at once,
  // and Pending raises nothing.
  try {
    if (result.cancelled) eng::Log::info("Fetch canceled.");
    else if (result.faulted) eng::Log::info("Fetch encountered an error.");
    else eng::Log::info("Fetch completed successfully!");
    auto& rc = sdk::analytics::RemoteConfig::of(world());
    const auto& info = rc.info();
    switch (info.lastFetchStatus) {
      case LastFetchStatus::Success: {
        eng::Ref<QuarnAnalysisManager> self(this);
        rc.activate([self](bool) {
          if (auto* m = self.get()) m->onActivated();
        });
        break;
      }
      case LastFetchStatus::Failure:
        eng::Log::info(AdConstants::Colorize("Firebase Local Json Activated", "Red", true));
        // A failed fetch still raises the event, because the direct SDK and the start-up banner
        // wait for it. No values are copied on this path, so records and settings keep what they
        // held.
        OnRemoteConfigInitialized.invoke();
        if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
          eng::Log::info("Fetch throttled until " + utcText(info.throttledEndTime));
        else if (info.lastFetchFailureReason == FetchFailureReason::Error)
          eng::Log::info("Fetch failed for unknown reason");
        break;
      case LastFetchStatus::Pending:
        eng::Log::info("Latest Fetch call still pending.");
        break;
    }
  } catch (const std::exception& e) {
    eng::Log::error(e.what());
  }
}

// The order matters: the records and the controller take the new values first, then
// QuarnRemoteConfig reads its variables, and the event comes last so its listeners run with both
// already updated.
void QuarnAnalysisManager::onActivated() {
  const auto& info = sdk::analytics::RemoteConfig::of(world()).info();
  eng::Log::info("Remote data loaded and ready (last fetch time " + utcText(info.fetchTime) + ").");
  OnRemoteDataFetched();
  QuarnRemoteConfig::FetchRemoteVariables();
  OnRemoteConfigInitialized.invoke();
}

void QuarnAnalysisManager::OnRemoteDataFetched() {
  using Type = FirebaseRemoteData::DataType;
  try {
    const auto& values = sdk::analytics::RemoteConfig::of(world()).allValues();
    for (const auto& [key, value] : values) {
      // Walks a copy of the list, so a listener that adds or removes a record cannot invalidate
      // the loop. The copy shares its pointers with remote_Data, so the values written below land
      // in the real records.
      for (const RemoteRecord& record : std::vector<RemoteRecord>(remote_Data)) {
        // A record matches when its name contains the remote key, not only when the two are equal:
        // the key "LowEndDevices" reaches the record of that name, and so would the shorter key
        // "LowEnd". One key can therefore update several records.
        if (!record || record->name.find(key) == std::string::npos) continue;
        // Only the field that belongs to the record's type is overwritten; the other defaults keep
        // their values. onFetched comes after the write, so its handler reads the new value from
        // the record.
        switch (record->type) {
          case Type::NUMBER: record->DefaultValue_Number = truncatedInt(value.asDouble()); break;
          case Type::STRING: record->DefaultValue_String = value.asString(); break;
          case Type::BOOLEAN: record->DefaultValue_Boolean = value.asBool(); break;
          case Type::JSON: record->DefaultValue_Json = value.asString(); break;
        }
        if (record->onFetched) record->onFetched->invoke(*record);
      }
    }
    // The controller receives every value as text, including keys that match no record. With no
    // controller alive the records are still updated.
    if (auto* controller = AdController::instance.get()) {
      AdController::RemoteValues map;
      for (const auto& [key, value] : values) map[key] = value.asString();
      controller->OnFirebaseCompleteFetching(map);
    }
    eng::Log::info(AdConstants::Colorize("Custom Firebase Fetched", "Green", true));
  } catch (const std::exception& e) {
    eng::Log::info(e.what());
    eng::Log::info(AdConstants::Colorize(std::string("Firebase Local Json Activated Reason:") + e.what(), "Red", true));
  }
}

void QuarnAnalysisManager::OnFetchAdsSettings(FirebaseRemoteData& record) {
  eng::Log::info(
      AdConstants::Colorize("Android Ads Settings Fetched Sucessfully Data: " + record.DefaultValue_Json, "Green", true));
  // Hands the fetched text to the DeviceSettingsManager on this object. The parsed deviceSettings
  // that SetupPluginRemoteData turned into the default are not touched.
  storeDeviceSettingsJson(record.DefaultValue_Json);
}

void QuarnAnalysisManager::OnFetchLowEndDevicesSettings(FirebaseRemoteData& record) {
  // Only logs. The fetched text stays available in the record, as remote_LowEndDevices points to
  // the same object.
  eng::Log::info(AdConstants::Colorize("Low End Devices Ads Settings Fetched Sucessfully Data: " + record.DefaultValue_Json,
                                       "Green", true));
}

// Registers the two JSON records that a fetch can update, with the local device settings as their
// defaults. It needs a DeviceSettingsManager with a settings object on this game object; without
// them no record is registered.
void QuarnAnalysisManager::SetupPluginRemoteData() {
  auto* device = getComponent<DeviceSettingsManager>();
  AdsSettings* settings = device ? device->settingsObject() : nullptr;
  if (!settings) return;
  // The settings may not have been loaded yet when this Start runs, and the defaults below would
  // then be built from unloaded data.
  if (!settings->loaded()) settings->Awake();
  eng::Ref<QuarnAnalysisManager> self(this);
  // Builds one record and ties its event to a member function of this manager. The record is
  // shared between remote_Data and the member it is assigned to, so both see a fetched value.
  auto makeRecord = [&](const char* name, std::string json, void (QuarnAnalysisManager::*handler)(FirebaseRemoteData&),
                        const char* failed, const char* logged) -> RemoteRecord {
    auto record = std::make_shared<FirebaseRemoteData>();
    record->name = name;
    record->type = FirebaseRemoteData::JSON;
    record->DefaultValue_Json = std::move(json);
    record->onFetched = std::make_shared<FirebaseRemoteData::RemoteEvent>();
    record->onFetched->removeAllListeners();
    record->onFetched->addListener([self, handler](FirebaseRemoteData& r) {
      if (auto* m = self.get()) (m->*handler)(r);
    });
    // A record without a default is still returned, but it is kept out of remote_Data, so no fetch
    // will fill it or call its handler.
    if (record->DefaultValue_Json.empty()) {
      eng::Log::error(std::string(failed) + " " + record->DefaultValue_Json);
      return record;
    }
    remote_Data.push_back(record);
    eng::Log::info(std::string(logged) + " " + record->DefaultValue_Json);
    return record;
  };
  remote_adsSettings = makeRecord("Device_Settings", eng::dumpJson(toJson(settings->deviceSettings)),
                                  &QuarnAnalysisManager::OnFetchAdsSettings, "Json Devices Formatting Failed",
                                  "Defaul Device Json Settings");
  remote_LowEndDevices = makeRecord("LowEndDevices", eng::dumpJson(toJson(settings->lowEndDevices)),
                                    &QuarnAnalysisManager::OnFetchLowEndDevicesSettings,
                                    "Json Low End Formatting Failed", "Defaul Low End Json Settings");
}

void QuarnAnalysisManager::storeDeviceSettingsJson(const std::string& json) {
  if (auto* device = getComponent<DeviceSettingsManager>()) device->deviceSettingsJson = json;
}
