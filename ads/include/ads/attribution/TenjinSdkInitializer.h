// TenjinSdkInitializer: connects the install-attribution SDK when its object starts, with the
// game's attribution key (AdsIds::TenjinKey, a secret setting that is never logged), names
// the Google Play store, and lets the SDK hear every paid impression of the mediation SDK.
// An empty key leaves attribution off for the run, with a warning.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace sdk::attribution {
class AttributionInstance;
}

class TenjinSdkInitializer : public eng::Component {
 public:
  static inline eng::Ref<TenjinSdkInitializer> initializer;  // the last one created

  void Awake() override;
  void Start() override;
  void TenjinConnect();
  bool connected() const { return instance != nullptr; }

  // Purchase reports; nothing in the game calls them yet.
  void CompletedAndroidPurchase(const std::string& ProductId, const std::string& CurrencyCode, int Quantity,
                                double UnitPrice, const std::string& Receipt, const std::string& Signature);
  void CompletedIosPurchase(const std::string& ProductId, const std::string& CurrencyCode, int Quantity,
                            double UnitPrice, const std::string& TransactionId, const std::string& Receipt);

  static void Bind(eng::TypeBuilder<TenjinSdkInitializer>& t);

 private:
  sdk::attribution::AttributionInstance* instance = nullptr;  // owned by the SDK
};
