// EngineAnalytics: the engine's own analytics service, which the ads package uses for one
// thing: a custom event with a name and a map of string keys to values (the ad-kind report).
// Events go into the durable EventQueue on the "engine" channel, the map's entries as the
// event's parameters in key order.
//
// A world service; EngineAnalytics::of installs the simulated backend when a world has none.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/World.h"
#include "sdk/analytics/EventQueue.h"

namespace sdk::analytics {

class EngineAnalytics : public eng::WorldService {
 public:
  static EngineAnalytics& of(eng::World& world);
  // Fails for an empty name and when the event cannot be queued.
  virtual eng::Status customEvent(std::string_view name, const std::map<std::string, ParamValue>& data) = 0;
};

struct SimulatedEngineAnalyticsSettings {
  // Where events go; null writes to EventQueue::process() as it is at each event.
  EventQueue* queue = nullptr;
  // Wall-clock milliseconds since the Unix epoch for event stamps; null reads the system clock.
  std::function<std::int64_t()> clockMs;
};

class SimulatedEngineAnalytics final : public EngineAnalytics {
 public:
  explicit SimulatedEngineAnalytics(SimulatedEngineAnalyticsSettings settings = {}) : settings_(std::move(settings)) {}
  static SimulatedEngineAnalytics& install(eng::World& world, SimulatedEngineAnalyticsSettings settings = {});
  static SimulatedEngineAnalytics* find(eng::World& world);

  eng::Status customEvent(std::string_view name, const std::map<std::string, ParamValue>& data) override;

  // Events sent through this service, oldest first (the most recent 500 at least).
  const std::vector<Event>& events() const { return events_; }

 private:
  SimulatedEngineAnalyticsSettings settings_;
  std::vector<Event> events_;
};

}  // namespace sdk::analytics
