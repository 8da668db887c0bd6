/*
 * Connects the attribution SDK at start-up and forwards completed store purchases to it. Start
 * calls TenjinConnect, which reads the key, creates the SDK instance and subscribes it to the
 * mediation SDK's impressions. The instance pointer stays unset without a key, and the purchase
 * methods then do nothing.
 */
#include "ads/attribution/TenjinSdkInitializer.h"

#include "ads/controller/AdsIds.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/attribution/AttributionSdk.h"
#include "sdk/mediation/MediationSdk.h"

namespace attribution = sdk::attribution;

void TenjinSdkInitializer::Bind(eng::TypeBuilder<TenjinSdkInitializer>& t) {
  t.method("TenjinConnect", &TenjinSdkInitializer::TenjinConnect, "connects the attribution SDK");
}

void TenjinSdkInitializer::Awake() { initializer = eng::Ref<TenjinSdkInitializer>(this); }

void TenjinSdkInitializer::Start() { TenjinConnect(); }

void TenjinSdkInitializer::TenjinConnect() {
  // The key is read from the loaded identifiers, so loading must come first.
  AdsIds::ensureLoaded();
  const std::string key = AdsIds::TenjinKey();
  if (key.empty()) {
    eng::Log::warning("TenjinSdkInitializer: no attribution key (TenjinKey); attribution is off");
    return;
  }
  instance = &attribution::AttributionSdk::of(world()).getInstance(key);
  // The store type is set before connecting, so that it is already in place when the connection is
  // made.
  instance->setAppStoreType(attribution::AppStoreType::GooglePlay);
  instance->connect();
  instance->subscribeMaxImpressions(sdk::mediation::MediationSdk::of(world()));
}

void TenjinSdkInitializer::CompletedAndroidPurchase(const std::string& ProductId, const std::string& CurrencyCode,
                                                    int Quantity, double UnitPrice, const std::string& Receipt,
                                                    const std::string& Signature) {
  // Purchases completed before a connection, or without a key, are dropped and not queued.
  if (!instance) return;
  instance->transaction({ProductId, CurrencyCode, Quantity, UnitPrice, std::nullopt, Receipt, Signature});
}

void TenjinSdkInitializer::CompletedIosPurchase(const std::string& ProductId, const std::string& CurrencyCode,
                                                int Quantity, double UnitPrice, const std::string& TransactionId,
                                                const std::string& Receipt) {
  if (!instance) return;
  // The iOS form carries a transaction id and no signature; the Android form above is the reverse.
  instance->transaction({ProductId, CurrencyCode, Quantity, UnitPrice, TransactionId, Receipt, std::nullopt});
}
