// AnalyticsSuite: the analytics suite the ads package's analytics manager talks to: consent,
// the dependency check that must pass before anything is sent, crash-report collection, the
// default application object, events with and without typed parameters, and the two
// push-messaging notifications. Every event goes into the durable EventQueue.
//
// The suite is a world service. SimulatedAnalyticsSuite (SimulatedAnalyticsSuite.h) is the
// backend used off a device; AnalyticsSuite::of installs it with default settings when a
// world has none. All calls and callbacks are on the main thread.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/World.h"
#include "sdk/analytics/EventQueue.h"

namespace sdk::analytics {

enum class ConsentType { AdUserData, AnalyticsStorage, AdPersonalization, AdStorage };
enum class ConsentStatus { Granted, Denied };
// Kept in the order the caller added the entries.
using ConsentMap = std::vector<std::pair<ConsentType, ConsentStatus>>;

enum class DependencyStatus {
  Available,
  UnavailableDisabled,        // the platform's services are switched off
  UnavailableInvalid,         // the installed services are broken
  UnavailableMissing,         // not installed
  UnavailablePermission,      // not allowed on this device
  UnavailableUpdating,        // being updated now
  UnavailableUpdateRequired,  // installed but too old
  UnavailableOther,
};

const char* toString(ConsentType type);
const char* toString(ConsentStatus status);
const char* toString(DependencyStatus status);

// The suite's default application object.
struct AppInfo {
  std::string name;
};

struct Notification {
  std::string title;
  std::string body;
};

struct PushMessage {
  std::optional<Notification> notification;
  std::vector<std::pair<std::string, std::string>> data;  // in the order the message carries them
};

class AnalyticsSuite : public eng::WorldService {
 public:
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const PushMessage& message)>;

  // The world's suite; installs a SimulatedAnalyticsSuite with default settings on first use.
  static AnalyticsSuite& of(eng::World& world);

  virtual void setConsent(const ConsentMap& consent) = 0;
  // Checks (and where it can, fixes) what the suite needs on the device. Asynchronous:
  // `done` runs on the main thread in a later frame, never inside this call.
  virtual void checkAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  virtual void setCrashReportCollectionEnabled(bool enabled) = 0;
  // Fails until a dependency check has answered Available.
  virtual eng::Result<AppInfo> defaultApp() = 0;
  // Sends one event. Fails for a name or parameter the suite does not take (empty, too long,
  // not letters, digits and underscores starting with a letter) and when the event cannot
  // be queued; a failed event is not sent.
  virtual eng::Status logEvent(std::string_view name) = 0;
  virtual eng::Status logEvent(std::string_view name, std::vector<Parameter> parameters) = 0;

  // Push messaging. Each returns an id for unsubscribe(); handlers run on the main thread.
  virtual int onTokenReceived(TokenHandler handler) = 0;
  virtual int onMessageReceived(MessageHandler handler) = 0;
  virtual void unsubscribe(int id) = 0;
};

}  // namespace sdk::analytics
