// The notification-permission request over the simulated Android bridge: asked at starts 1,
// 6, 11 on Android 13 and later, never on 12L, only while not granted; the system dialog
// sends the game to the background and back with no app-open ad; a missing bridge is a
// warning with the count untouched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/overlay/QuarnAdOverlay.h"
#include "ads/utils/Quarn_NotificationPermission.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "sdk/android/AndroidBridge.h"
#include "support/AdsHarness.h"

namespace adstest {
namespace {

using sdk::android::SimulatedAndroidBridge;
using sdk::android::SimulatedAndroidSettings;

struct Permission : AdsTest {
  SimulatedAndroidBridge& bridge(SimulatedAndroidSettings s = {}) { return SimulatedAndroidBridge::install(h.world, s); }
  // One start of the component (a new object, as a new launch makes), then a frame.
  void start() {
    h.world.createObject("Permission")->addComponent<Quarn_NotificationPermission>();
    h.run(0.05, 0.05);
  }
  static int requests(const SimulatedAndroidBridge& b) {
    int n = 0;
    for (const auto& c : b.calls()) n += c.rfind("request ", 0) == 0;
    return n;
  }
};

TEST_F(Permission, AskedAtTheFirstStartAndEveryFifthWhileNotGranted) {
  auto& b = bridge();
  std::vector<int> askedAt;
  for (int s = 1; s <= 12; ++s) {
    const int before = requests(b);
    start();
    if (requests(b) > before) askedAt.push_back(s);
    if (!b.dialogPermission().empty()) {
      ASSERT_TRUE(b.answer(false));
    }
  }
  EXPECT_EQ(askedAt, (std::vector<int>{1, 6, 11}));
  EXPECT_EQ(Quarn_NotificationPermission::PremissionCount(), 12);
  EXPECT_EQ(b.dialogsShown(), 2) << "denied twice: the system asks no more";
}

TEST_F(Permission, OlderAndroidGrantedOrNoBridgeShowsNoDialog) {
  struct Case {
    const char* name;
    SimulatedAndroidSettings settings;
    bool granted;
    int countAfter;
  };
  const Case cases[] = {
      {"Android 12L", {.sdkInt = 32}, false, 0},
      {"already granted", {}, true, 1},
      {"no Java bridge", {.bridgeMissing = true}, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    eng::Prefs::DeleteAll();
    auto& b = bridge(k.settings);
    b.granted.clear();
    if (k.granted) b.granted.insert(sdk::android::kPostNotifications);
    const int shown = b.dialogsShown();
    start();
    EXPECT_EQ(Quarn_NotificationPermission::PremissionCount(), k.countAfter);
    EXPECT_EQ(b.dialogsShown(), shown);
    EXPECT_EQ(h.log.count(eng::LogLevel::Warning, "Quarn_NotificationPermission: java.lang.ClassNotFoundException: "
                                                  "android.os.Build$VERSION (no Android Java bridge)"),
              k.settings.bridgeMissing ? 1 : 0);
  }
}

// The dialog is drawn by the overlay; its Allow grants, and the return from the system dialog
// shows no app-open ad.
TEST_F(Permission, TheDialogSendsTheGameAwayAndBackWithoutAnAppOpenAd) {
  h.ready();
  auto& b = bridge();
  auto* overlay = h.world.createObject("Overlay")->addComponent<QuarnAdOverlay>();
  start();
  h.run(0.05, 0.05);
  EXPECT_TRUE(h.world.applicationPaused());
  ASSERT_TRUE(overlay->dialogPanel()->activeSelf());
  auto buttons = overlay->dialogButtons();
  ASSERT_EQ(buttons.size(), 2u);
  buttons[0]->onClick.invoke();  // Allow
  EXPECT_FALSE(h.world.applicationPaused());
  EXPECT_TRUE(b.granted.count(sdk::android::kPostNotifications));
  h.run(1, 0.05);
  EXPECT_FALSE(overlay->dialogPanel()->activeSelf());
  EXPECT_EQ(h.calls("showAd app_open"), 0);
  EXPECT_FALSE(AdConstants::IsAdWasShowing) << "the controller used the flag on the return";
}

}  // namespace
}  // namespace adstest
