/*
 * Plays an attribution SDK by recording what is asked of it. getInstance hands out one instance
 * per key, and the instances write their calls to a journal owned by the service. After
 * subscribeMaxImpressions, the paid-revenue callbacks of the mediation SDK become impression
 * records.
 */
#include <memory>

#include "sdk/attribution/AttributionSdk.h"

namespace sdk::attribution {

const char* toString(AppStoreType type) {
  switch (type) {
    case AppStoreType::Unspecified: return "unspecified";
    case AppStoreType::GooglePlay: return "googleplay";
    case AppStoreType::Amazon: return "amazon";
    case AppStoreType::Other: return "other";
  }
  return "other";
}

AttributionSdk& AttributionSdk::of(eng::World& world) {
  if (auto* s = world.service<AttributionSdk>()) return *s;
  return world.addService<AttributionSdk>(std::make_unique<SimulatedAttributionSdk>());
}

SimulatedAttributionSdk* SimulatedAttributionSdk::find(eng::World& world) {
  return dynamic_cast<SimulatedAttributionSdk*>(world.service<AttributionSdk>());
}

// The subscriptions end with the mediation SDK, a service of the same world that is made
// first (the world destroys its services in the order they were added, so it may be gone).
SimulatedAttributionSdk::~SimulatedAttributionSdk() = default;

AttributionInstance& SimulatedAttributionSdk::getInstance(const std::string& apiKey) {
  auto& slot = byKey_[apiKey];
  // Instances are held by pointer because order_ and the revenue callbacks keep their addresses
  // while byKey_ grows.
  if (!slot) {
    slot = std::make_unique<Instance>();
    slot->journal = &calls_;
    order_.push_back(slot.get());
  }
  // The log takes the key's length, not its text.
  calls_.push_back("getInstance (a key of " + std::to_string(apiKey.size()) + " characters)");
  return *slot;
}

void SimulatedAttributionSdk::Instance::setAppStoreType(AppStoreType type) {
  store = type;
  journal->push_back(std::string("setAppStoreType ") + toString(type));
}

void SimulatedAttributionSdk::Instance::connect() {
  ++connects;
  journal->push_back("connect");
}

void SimulatedAttributionSdk::Instance::subscribeMaxImpressions(mediation::MediationSdk& sdk) {
  journal->push_back("subscribeMaxImpressions");
  mediation = &sdk;
  // One subscription per format lets each callback carry its own format. Every call adds a new
  // set, so subscribing twice to the same SDK records each payment twice.
  for (int f = 0; f < mediation::kAdFormatCount; ++f) {
    const auto format = static_cast<mediation::AdFormat>(f);
    mediation::AdCallbacks callbacks;
    callbacks.revenuePaid = [this, format](const std::string& unitId, const mediation::AdInfo& info) {
      impressions.push_back({mediation::toString(format), info.networkName, unitId, info.revenue});
    };
    subscriptions.push_back(sdk.subscribe(format, std::move(callbacks)));
  }
}

void SimulatedAttributionSdk::Instance::transaction(const Transaction& t) {
  transactions.push_back(t);
  journal->push_back("transaction " + t.productId);
}

}  // namespace sdk::attribution
