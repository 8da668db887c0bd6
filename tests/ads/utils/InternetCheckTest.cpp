// The connectivity alert on the simulated alert dialog and the switchable reachability:
// offline, the alert on the first frame and again after each dismissal; online again, checks
// every frame once the alert is dismissed; the alert drawn by the overlay, the time scale
// untouched, one check chain and one alert however often retry is pressed.
#include <gtest/gtest.h>

#include <memory>

#include "ads/overlay/QuarnAdOverlay.h"
#include "ads/utils/InternetCheck.h"
#include "engine/core/GameObject.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/dialogs/SimulatedAlertDialog.h"
#include "support/AdsHarness.h"

namespace adstest {
namespace {

using sdk::dialogs::SimulatedAlertDialog;

struct Connectivity : AdsTest {
  Connectivity()
      : alerts(SimulatedAlertDialog::install(h.world)),
        network(static_cast<eng::FakeNetworkReachability&>(
            h.world.addService<eng::NetworkReachability>(std::make_unique<eng::FakeNetworkReachability>()))) {}
  InternetCheck* make() { return h.world.createObject("InternetCheck")->addComponent<InternetCheck>(); }
  void online(bool on) { network.value = on ? eng::Reachability::ViaCarrier : eng::Reachability::NotReachable; }
  void frame() { h.run(0.02, 0.02); }

  SimulatedAlertDialog& alerts;
  eng::FakeNetworkReachability& network;
};

TEST_F(Connectivity, OfflineTheAlertComesBackUntilANetworkIsThere) {
  online(false);
  auto* overlay = h.world.createObject("Overlay")->addComponent<QuarnAdOverlay>();
  make();
  frame();
  frame();
  ASSERT_EQ(alerts.openCount(), 1);
  EXPECT_EQ(alerts.top()->title, "No Internet Connection");
  EXPECT_EQ(alerts.top()->message, "Check Your Internet Connection And Try Again.");
  EXPECT_EQ(h.log.count("No internet connection"), 1);
  EXPECT_TRUE(overlay->dialogPanel()->activeSelf()) << "drawn over the game";
  EXPECT_EQ(eng::Time::timeScale(), 1);

  overlay->dialogButtons().at(0)->onClick.invoke();  // dismissed, still offline: at once again
  EXPECT_EQ(alerts.shownCount(), 2);
  online(true);
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(alerts.shownCount(), 2) << "nothing happens until the alert is dismissed";
  ASSERT_TRUE(alerts.press(0));
  EXPECT_EQ(alerts.openCount(), 0);
  frame();
  EXPECT_FALSE(overlay->dialogPanel()->activeSelf());
  online(false);  // going offline during play: the alert on the next frame
  frame();
  frame();
  EXPECT_EQ(alerts.shownCount(), 3);
}

TEST_F(Connectivity, RetryAddsNoSecondCheckOrAlert) {
  auto* check = make();
  frame();
  for (int i = 0; i < 5; ++i) check->Retry_Btn_Clicked();
  online(false);
  frame();
  frame();
  for (int i = 0; i < 5; ++i) check->Retry_Btn_Clicked();
  EXPECT_EQ(alerts.shownCount(), 1);
  EXPECT_EQ(h.log.count("No internet connection"), 1);
}

// A world the application has not given an alert dialog: the engine's logging one answers each
// alert at the end of its frame, so offline the alert is logged once a frame, never drawn.
TEST(ConnectivityWithoutADialog, TheAlertGoesToTheEnginesLoggingDialog) {
  ads::registerAdsTypes(eng::TypeRegistry::instance());
  eng::LogCapture log;
  eng::World world;
  auto& network = static_cast<eng::FakeNetworkReachability&>(
      world.addService<eng::NetworkReachability>(std::make_unique<eng::FakeNetworkReachability>()));
  network.value = eng::Reachability::NotReachable;
  world.createObject("InternetCheck")->addComponent<InternetCheck>();
  world.runFrames(3, world.time().fixedDeltaTime);
  EXPECT_NE(dynamic_cast<eng::LogAlertDialog*>(world.service<eng::AlertDialog>()), nullptr);
  EXPECT_EQ(SimulatedAlertDialog::find(world), nullptr) << "the simulated dialog is the application's to install";
  const char* line = "Alert: No Internet Connection: Check Your Internet Connection And Try Again. [OK]";
  const int logged = log.count(line);
  EXPECT_GE(logged, 1);
  world.runFrames(1, world.time().fixedDeltaTime);
  EXPECT_EQ(log.count(line), logged + 1) << "answered and shown again, once a frame";
}

}  // namespace
}  // namespace adstest
