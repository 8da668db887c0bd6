// SimulatedAnalyticsSuite: the analytics suite off a device. It answers the dependency check
// with a configured result after a configured number of frames (or when told to), keeps what
// it was asked (consent, crash collection, every call) for tests and the driver, validates
// and queues events durably, and delivers push tokens and messages on request.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsSuite.h"

namespace sdk::analytics {

struct SimulatedAnalyticsSettings {
  // What the dependency check answers.
  DependencyStatus dependencyResult = DependencyStatus::Available;
  // Frames between a check and its answer (at least 1). Negative: the check stays open
  // until answerDependencyCheck().
  int dependencyCheckFrames = 1;
  // Where events go; null writes to EventQueue::process() as it is at each event.
  EventQueue* queue = nullptr;
  // Wall-clock milliseconds since the Unix epoch for event stamps; null reads the system clock.
  std::function<std::int64_t()> clockMs;
};

class SimulatedAnalyticsSuite final : public AnalyticsSuite {
 public:
  explicit SimulatedAnalyticsSuite(SimulatedAnalyticsSettings settings = {});
  // Replaces the world's suite by a simulated one with `settings` (before anything uses it).
  static SimulatedAnalyticsSuite& install(eng::World& world, SimulatedAnalyticsSettings settings = {});
  // The world's suite when it is a simulated one, else null.
  static SimulatedAnalyticsSuite* find(eng::World& world);

  void setConsent(const ConsentMap& consent) override;
  void checkAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  void setCrashReportCollectionEnabled(bool enabled) override;
  eng::Result<AppInfo> defaultApp() override;
  eng::Status logEvent(std::string_view name) override;
  eng::Status logEvent(std::string_view name, std::vector<Parameter> parameters) override;
  int onTokenReceived(TokenHandler handler) override;
  int onMessageReceived(MessageHandler handler) override;
  void unsubscribe(int id) override;

  void afterUpdate(eng::World& world) override;

  // --- Run-time control -------------------------------------------------------------------
  SimulatedAnalyticsSettings& settings() { return settings_; }
  // Answers every open dependency check now with `status`.
  void answerDependencyCheck(DependencyStatus status);
  int openDependencyChecks() const { return static_cast<int>(checks_.size()); }
  // Delivers a registration token / a message to every subscriber, as the service would.
  void deliverToken(const std::string& token);
  void deliverMessage(const PushMessage& message);
  // Makes every later event fail with `message` (empty: events go through again), as a
  // queue that cannot write would.
  void failEvents(std::string message) { failEvents_ = std::move(message); }

  // --- What the suite saw -----------------------------------------------------------------
  const ConsentMap& consent() const { return consent_; }
  bool crashReportCollectionEnabled() const { return crashCollection_; }
  bool appCreated() const { return appCreated_; }
  int tokenSubscribers() const { return static_cast<int>(tokenHandlers_.size()); }
  int messageSubscribers() const { return static_cast<int>(messageHandlers_.size()); }
  // Events sent through this suite, oldest first (the most recent 500 at least; the queue
  // keeps them all).
  const std::vector<Event>& events() const { return events_; }
  // One line per call made on it ("logEvent ad_impression", "setConsent ad_user_data=granted
  // ..."), oldest first, the most recent 500 at least; for tests and the driver's queries.
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  struct Check {
    int framesLeft;
    std::function<void(DependencyStatus)> done;
  };
  eng::Status send(std::string_view name, std::vector<Parameter> parameters);

  SimulatedAnalyticsSettings settings_;
  ConsentMap consent_;
  bool crashCollection_ = false;
  bool available_ = false;
  bool appCreated_ = false;
  std::vector<Check> checks_;
  std::map<int, TokenHandler> tokenHandlers_;
  std::map<int, MessageHandler> messageHandlers_;
  int nextId_ = 1;
  std::string failEvents_;
  std::vector<Event> events_;
  std::vector<std::string> calls_;
};

// Checks an event or parameter name against the suite's rules: 1 to 40 characters of ASCII
// letters, digits and underscores, starting with a letter.
eng::Status validateName(std::string_view what, std::string_view name);

// Wall-clock milliseconds since the Unix epoch from `clock`, or the system clock when null.
std::int64_t stampMs(const std::function<std::int64_t()>& clock);

}  // namespace sdk::analytics
