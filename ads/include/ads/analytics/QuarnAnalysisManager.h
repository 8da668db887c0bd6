// QuarnAnalysisManager: the one component that talks to the analytics suite. It declares the
// user's consent, waits for the suite's dependency check and then, whether the suite came up
// or not, starts the ad controller (through OnFirebaseInitialized). Afterwards it sends the
// custom events of the game and the ad package, the ad-kind reports of the controller (to
// the engine's analytics) and the revenue of each impression (to the suite), and logs the
// push-messaging notifications.
//
// A scene object; the first manager stays in Instance (and is the controller's AdLinks::analytics)
// and later ones destroy their object.
// Every report is dropped while sendAnalytics is false, that is until the suite is up.
#pragma once
#include <optional>
#include <string>

#include "ads/controller/AdController.h"
#include "ads/controller/AdLinks.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "sdk/analytics/AnalyticsSuite.h"
#include "sdk/mediation/MediationTypes.h"

class QuarnAnalysisManager : public eng::Component, public IAdAnalytics {
 public:
  // Where the ad reports go: UNITY sends the ad-kind reports to the engine's analytics,
  // FIREBASE the revenue reports to the suite, NONE neither (with a log line), the other two
  // neither.
  enum AnalyticsType { UNITY = 0, FIREBASE = 1, FACEBOOK = 2, NONE = 3, FIREBASE_AND_GAMEANALYTICS = 4 };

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

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Sends the custom event `eventName` without parameters; dropped silently before start-up.
  void CustomEvent(const std::string& eventName);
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

  static void Bind(eng::TypeBuilder<QuarnAnalysisManager>& t);

 private:
  eng::Routine InitFirebase();
  void reportAdKind(const std::optional<std::string>& value);

  bool duplicate_ = false;
  std::optional<sdk::analytics::DependencyStatus> dependencyAnswer_;
  int tokenSubscription_ = 0;
  int messageSubscription_ = 0;
};
