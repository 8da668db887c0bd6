// Attribution: the connection in its order at start, paid impressions forwarded without
// further code, purchases reported as given, and the key kept out of every record and line.
#include <gtest/gtest.h>

#include "ads/attribution/TenjinSdkInitializer.h"
#include "sdk/attribution/AttributionSdk.h"
#include "support/AdsHarness.h"

namespace {

namespace attribution = sdk::attribution;
using adstest::AdsTest;

// Adds the component and runs 0.1 seconds, in which it makes its connection by itself. Tests that
// change the ids must do so before connect().
class Attribution : public AdsTest {
 protected:
  TenjinSdkInitializer* connect() {
    auto* t = h.world.createObject("Tenjin")->addComponent<TenjinSdkInitializer>();
    h.run(0.1);
    return t;
  }
  attribution::SimulatedAttributionSdk& sdk() { return *attribution::SimulatedAttributionSdk::find(h.world); }
};

TEST_F(Attribution, ConnectsInOrderAndForwardsPaidImpressions) {
  TenjinSdkInitializer* t = connect();
  ASSERT_TRUE(t->connected());
  EXPECT_EQ(TenjinSdkInitializer::initializer.get(), t);
  // The list fixes the order of the calls: the store type is set before connecting, and the
  // impressions are subscribed to last. The key appears only by its length.
  EXPECT_EQ(sdk().calls(), (std::vector<std::string>{"getInstance (a key of 32 characters)",
                                                      "setAppStoreType googleplay", "connect",
                                                      "subscribeMaxImpressions"}));
  ASSERT_EQ(sdk().instances().size(), 1u);
  auto* instance = sdk().instances()[0];
  EXPECT_EQ(instance->connects, 1);

  // The controller is made ready after the connection, and the test does nothing to link the two.
  // The impressions have to arrive through the subscription made above.
  AdController* c = h.ready();
  c->ShowAd(AdController::AdType::INTERSTITIAL, "Inter_Pause");
  h.run(10);
  ASSERT_FALSE(instance->impressions.empty()) << "no paid impression reached the attribution SDK";
  bool sawInterstitial = false;
  // The result is gathered over the whole list because other formats may have paid in the
  // meantime; one interstitial with revenue above zero is enough.
  for (const auto& i : instance->impressions) sawInterstitial |= i.format == "interstitial" && i.revenue > 0;
  EXPECT_TRUE(sawInterstitial);
}

TEST_F(Attribution, PurchasesPassTheirFieldsThrough) {
  TenjinSdkInitializer* t = connect();
  // The last two arguments differ by platform: receipt and signature here, transaction id and
  // receipt in the iOS call. The field a platform lacks must stay unset, as checked below.
  t->CompletedAndroidPurchase("coins_100", "USD", 2, 0.99, "receipt-a", "signature-a");
  t->CompletedIosPurchase("coins_500", "EUR", 1, 3.49, "tx-42", "receipt-b");
  const auto& txs = sdk().instances()[0]->transactions;
  ASSERT_EQ(txs.size(), 2u);
  EXPECT_EQ(txs[0].productId, "coins_100");
  EXPECT_EQ(txs[0].quantity, 2);
  EXPECT_FALSE(txs[0].transactionId);
  EXPECT_EQ(txs[0].signature, "signature-a");
  EXPECT_EQ(txs[1].transactionId, "tx-42");
  EXPECT_EQ(txs[1].receipt, "receipt-b");
  EXPECT_FALSE(txs[1].signature);
  EXPECT_DOUBLE_EQ(txs[1].unitPrice, 3.49);
}

TEST_F(Attribution, TheKeyIsNeverWrittenAnywhere) {
  connect();
  const std::string key = AdsIds::TenjinKey();
  // Makes sure there is a real key to look for. An empty one would be found at position 0 of any
  // string, and the searches below would say nothing about a leak.
  ASSERT_EQ(key.size(), 32u);
  for (const auto& call : sdk().calls()) EXPECT_EQ(call.find(key), std::string::npos) << call;
  for (const auto& line : h.log.lines()) EXPECT_EQ(line.message.find(key), std::string::npos) << line.message;
}

TEST_F(Attribution, WithoutAKeyAttributionStaysOff) {
  // The whole set of ids is copied, changed and put back, so the other ids keep their values.
  AdsIds::Values ids = AdsIds::values();
  ids.tenjinKey.clear();
  AdsIds::set(ids);
  TenjinSdkInitializer* t = connect();
  EXPECT_FALSE(t->connected());
  EXPECT_TRUE(h.log.contains("no attribution key"));
}

}  // namespace
