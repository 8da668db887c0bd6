// AttributionSdk: the install-attribution SDK. A game gets the shared instance for its API
// key, names its store, connects once per start, lets the SDK hear the mediation SDK's paid
// impressions, and may report purchases. What the SDK tracks and sends is its own business.
//
// The API key is a credential: it stays inside the SDK and is never logged, recorded in the
// journal, or written out. A world service; AttributionSdk::of installs the simulated one,
// which keeps what it was asked for tests and the driver. Main thread only.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "sdk/mediation/MediationSdk.h"

namespace sdk::attribution {

enum class AppStoreType { Unspecified, GooglePlay, Amazon, Other };
const char* toString(AppStoreType type);

struct Transaction {
  std::string productId;
  std::string currencyCode;
  int quantity = 0;
  double unitPrice = 0;
  std::optional<std::string> transactionId;
  std::string receipt;
  std::optional<std::string> signature;
};

struct ForwardedImpression {
  std::string format;  // "banner", "rewarded", ...
  std::string network;
  std::string unitId;
  double revenue = 0;  // USD
};

class AttributionInstance {
 public:
  virtual ~AttributionInstance() = default;
  virtual void setAppStoreType(AppStoreType type) = 0;
  virtual void connect() = 0;
  // From now on every paid impression of `mediation` reaches the SDK.
  virtual void subscribeMaxImpressions(mediation::MediationSdk& mediation) = 0;
  virtual void transaction(const Transaction& t) = 0;
};

class AttributionSdk : public eng::WorldService {
 public:
  static AttributionSdk& of(eng::World& world);
  // The shared instance for `apiKey` (one per key, owned by the SDK).
  virtual AttributionInstance& getInstance(const std::string& apiKey) = 0;
};

class SimulatedAttributionSdk final : public AttributionSdk {
 public:
  struct Instance final : AttributionInstance {
    AppStoreType store = AppStoreType::Unspecified;
    int connects = 0;
    std::vector<int> subscriptions;  // on the mediation SDK
    mediation::MediationSdk* mediation = nullptr;
    std::vector<ForwardedImpression> impressions;
    std::vector<Transaction> transactions;
    std::vector<std::string>* journal = nullptr;

    void setAppStoreType(AppStoreType type) override;
    void connect() override;
    void subscribeMaxImpressions(mediation::MediationSdk& mediation) override;
    void transaction(const Transaction& t) override;
  };

  ~SimulatedAttributionSdk() override;
  static SimulatedAttributionSdk* find(eng::World& world);
  AttributionInstance& getInstance(const std::string& apiKey) override;

  // The instances made, in order, and every call, one line each; neither holds a key.
  const std::vector<Instance*>& instances() const { return order_; }
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  std::map<std::string, std::unique_ptr<Instance>> byKey_;
  std::vector<Instance*> order_;
  std::vector<std::string> calls_;
};

}  // namespace sdk::attribution
