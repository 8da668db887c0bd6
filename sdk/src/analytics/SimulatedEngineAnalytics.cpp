/*
 * Accepts named engine events with a map of values, stamps them and appends them to an EventQueue
 * on the engine channel. Events the queue took are also kept in a short journal in memory. The
 * service is made with default settings on first use, unless install has put one there.
 */
#include <cassert>
#include <memory>
#include <utility>

#include "sdk/analytics/EngineAnalytics.h"
#include "sdk/analytics/SimulatedAnalyticsSuite.h"

namespace sdk::analytics {
namespace {
constexpr std::size_t kJournalLimit = 500;
}

EngineAnalytics& EngineAnalytics::of(eng::World& world) {
  if (auto* s = world.service<EngineAnalytics>()) return *s;
  return world.addService<EngineAnalytics>(std::make_unique<SimulatedEngineAnalytics>());
}

SimulatedEngineAnalytics& SimulatedEngineAnalytics::install(eng::World& world,
                                                            SimulatedEngineAnalyticsSettings settings) {
  // An instance already there keeps its journal and its address; only the settings change.
  if (auto* existing = world.service<EngineAnalytics>()) {
    auto* simulated = dynamic_cast<SimulatedEngineAnalytics*>(existing);
    assert(simulated && "the world already has an engine analytics that is not the simulated one");
    simulated->settings_ = std::move(settings);
    return *simulated;
  }
  auto service = std::make_unique<SimulatedEngineAnalytics>(std::move(settings));
  auto& ref = *service;
  world.addService<EngineAnalytics>(std::move(service));
  return ref;
}

SimulatedEngineAnalytics* SimulatedEngineAnalytics::find(eng::World& world) {
  return dynamic_cast<SimulatedEngineAnalytics*>(world.service<EngineAnalytics>());
}

eng::Status SimulatedEngineAnalytics::customEvent(std::string_view name, const std::map<std::string, ParamValue>& data) {
  // An empty name is the only one refused; the suite's validateName rules and limits aren't
  // applied here.
  if (name.empty()) return eng::Status::fail("engine analytics: an event needs a name");
  Event event{std::string(kChannelEngine), std::string(name), {}, stampMs(settings_.clockMs)};
  // The map yields its keys sorted, so "b" and "a" are stored as "a", "b" whatever order they were
  // added in.
  for (const auto& [key, value] : data) event.parameters.push_back({key, value});
  EventQueue& queue = settings_.queue ? *settings_.queue : EventQueue::process();
  if (auto st = queue.append(event); !st) return st;
  events_.push_back(std::move(event));
  if (events_.size() > 2 * kJournalLimit)
    events_.erase(events_.begin(), events_.end() - static_cast<std::ptrdiff_t>(kJournalLimit));
  return {};
}

}  // namespace sdk::analytics
