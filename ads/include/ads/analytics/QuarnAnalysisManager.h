// QuarnAnalysisManager: the one component that talks to the analytics suite. It declares the
// user's consent, waits for the suite's dependency check and then, whether the suite came up
// or not, starts the ad controller (through OnFirebaseInitialized). Afterwards it sends the
// custom events of the game and the ad package, the ad-kind reports of the controller (to
// the engine's analytics) and the revenue of each impression (to the suite), and logs the
// push-messaging notifications.
//
// A scene object; the first manager stays in Instance (and is the controller's analytics link,
// AdLinks::of(world).analytics) and later ones destroy their object.
// Every report is dropped while sendAnalytics is false, that is until the suite is up.
//
// Remote configuration: once the suite's start-up has ended, FetchFireBase asks the suite's
// remote-configuration service for the values (RemoteConfig.h), activates them, copies them
// into the typed records of remote_Data and the fields of QuarnRemoteConfig, sets the log
// filter from the remote deviceIds, and raises OnRemoteConfigInitialized. A failed fetch
// raises it too, with every default in force.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/controller/AdController.h"
#include "ads/controller/AdLinks.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Log.h"
#include "sdk/analytics/AnalyticsSuite.h"
#include "sdk/analytics/RemoteConfig.h"
#include "sdk/mediation/MediationTypes.h"

class QuarnAnalysisManager : public eng::Component, public IAdAnalytics {
 public:
  // Where the ad reports go: UNITY sends the ad-kind reports to the engine's analytics,
  // FIREBASE the revenue reports to the suite, NONE neither (with a log line), the other two
  // neither.
  enum AnalyticsType { UNITY = 0, FIREBASE = 1, FACEBOOK = 2, NONE = 3, FIREBASE_AND_GAMEANALYTICS = 4 };

  // One typed remote record. Its value fields start with the defaults and take each fetched
  // value whose key the name contains, so they always hold the value in force.
  struct FirebaseRemoteData {
    enum DataType { NUMBER = 0, STRING = 1, BOOLEAN = 2, JSON = 3 };
    using RemoteEvent = eng::Event<FirebaseRemoteData&>;
    std::string name;
    DataType type = NUMBER;
    int DefaultValue_Number = 0;
    std::string DefaultValue_String;
    bool DefaultValue_Boolean = false;
    std::string DefaultValue_Json;
    std::shared_ptr<RemoteEvent> onFetched;  // raised after the record took a value; may be none
  };
  using RemoteRecord = std::shared_ptr<FirebaseRemoteData>;

  // The first manager created; a destroyed one reads as none.
  static inline eng::Ref<QuarnAnalysisManager> Instance;
  // Instance, logging an error first when there is none. Callers that may run without a
  // manager test Instance instead.
  static QuarnAnalysisManager* instance();

  eng::Ref<AdController> adController;  // started once the suite's start-up has ended
  AnalyticsType analyticsType = FIREBASE;
  bool sendAnalytics = false;           // true once the suite reported its dependencies available
  eng::Event<> OnFirebaseInitialized;   // raised once per start, when the suite's start-up ended
  eng::Event<> OnRemoteConfigInitialized;  // raised when remote values are in force
  std::vector<RemoteRecord> remote_Data;   // the records the fetch fills, in match order
  RemoteRecord remote_adsSettings;         // "Device_Settings", when set up
  RemoteRecord remote_LowEndDevices;       // "LowEndDevices", when set up

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Sends the custom event `eventName` without parameters; dropped silently before start-up.
  void CustomEvent(const std::string& eventName);
  // The same with number parameters, in the order given (name, value).
  using NumberParameters = std::vector<std::pair<std::string, double>>;
  void CustomEvent(const std::string& eventName, const NumberParameters& parameters);
  // Reports a banner or MREC that loaded (IDLE_NATIVE sends nothing).
  void AdAnalysis(AdController::BannerAdTypes type) override;
  // Reports a full-screen ad about to show.
  void AdAnalysis(AdController::AdType type) override;
  // Reports the revenue of one impression. `label` names the format for the log only.
  void PaidAdAnalytics(const std::string& label, const sdk::mediation::AdInfo& adInfo) override;

  // Start hooks of a further analytics service; nothing registers them.
  void InitGameAnalytics() {}
  void OnGameAnalyticsInitialized(bool initialized);
  // The start-up banner, once, when the controller asks for it (the controller's own
  // operation does the request); run by OnRemoteConfigInitialized.
  void ShowBannerOnIntialization();

  // Stored under "tROAS" + name; "0" when absent.
  static void setAdValue(const std::string& name, const std::string& value);
  static std::string getAdValue(const std::string& name);

  // Push messaging. The token is a credential of this installation and is never logged.
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const sdk::analytics::PushMessage& message);

  // The event value of an ad kind ("ad_banner", "ad_interstitial", ...); none for IDLE_NATIVE.
  static std::optional<std::string> adEventValue(AdController::BannerAdTypes type);
  static std::optional<std::string> adEventValue(AdController::AdType type);
  // The application's version text, the key of the engine's ad-kind report.
  static std::string applicationVersion();

  // --- Remote configuration -----------------------------------------------------------------
  // Starts a fetch of the remote values with no cache time; an error while starting is logged.
  void FetchFireBase();
  // Typed read of one activated value: bool, std::string, int (the number truncated toward
  // zero) and std::vector<std::string> (a JSON array of strings). A missing key, or one whose
  // value does not read as the type, gives `defaultValue`; other types are unsupported.
  template <class T>
  static T FetchValue(const std::string& name, const T& defaultValue);
  // Handlers of the two device-settings records.
  void OnFetchAdsSettings(FirebaseRemoteData& record);
  void OnFetchLowEndDevicesSettings(FirebaseRemoteData& record);
  // Adds the "Device_Settings" and "LowEndDevices" records when this object carries device
  // settings with a settings object (run at start).
  void SetupPluginRemoteData();
  // Copies the activated values into the records (substring match on the name).
  void OnRemoteDataFetched();

  static void Bind(eng::TypeBuilder<QuarnAnalysisManager>& t);

 private:
  void onFetchEnded(const sdk::analytics::FetchResult& result);
  void onActivated();
  void storeDeviceSettingsJson(const std::string& json);
  eng::Routine InitFirebase();
  void reportAdKind(const std::optional<std::string>& value);

  bool duplicate_ = false;
  std::optional<sdk::analytics::DependencyStatus> dependencyAnswer_;
  int tokenSubscription_ = 0;
  int messageSubscription_ = 0;
};

template <class T>
T QuarnAnalysisManager::FetchValue(const std::string&, const T& defaultValue) {
  eng::Log::info("Unsupported type requested for Remote Config value.");
  return defaultValue;
}
template <>
bool QuarnAnalysisManager::FetchValue<bool>(const std::string& name, const bool& defaultValue);
template <>
int QuarnAnalysisManager::FetchValue<int>(const std::string& name, const int& defaultValue);
template <>
std::string QuarnAnalysisManager::FetchValue<std::string>(const std::string& name, const std::string& defaultValue);
template <>
std::vector<std::string> QuarnAnalysisManager::FetchValue<std::vector<std::string>>(
    const std::string& name, const std::vector<std::string>& defaultValue);

// The names scene data and the dump use (the numbers are read too).
template <>
struct eng::EnumNames<::QuarnAnalysisManager::AnalyticsType> {
  static constexpr EnumName<::QuarnAnalysisManager::AnalyticsType> values[] = {
      {::QuarnAnalysisManager::AnalyticsType::UNITY, "UNITY"},
      {::QuarnAnalysisManager::AnalyticsType::FIREBASE, "FIREBASE"},
      {::QuarnAnalysisManager::AnalyticsType::FACEBOOK, "FACEBOOK"},
      {::QuarnAnalysisManager::AnalyticsType::NONE, "NONE"},
      {::QuarnAnalysisManager::AnalyticsType::FIREBASE_AND_GAMEANALYTICS, "FIREBASE_AND_GAMEANALYTICS"}};
};
