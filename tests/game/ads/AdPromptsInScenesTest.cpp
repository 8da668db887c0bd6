// The ads package's prompts where the shipped scenes place them: the timed ad break and the
// rating popup in the house, the connectivity alert on the main menu and the notification
// permission in the start-up scene's kept ad stack.
#include <gtest/gtest.h>

#include "ads/AdsRig.h"
#include "ads/rateus/RateUsPopup.h"
#include "ads/utils/InternetCheck.h"
#include "ads/utils/Quarn_NotificationPermission.h"
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/locale/Localisation.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/android/AndroidBridge.h"
#include "sdk/dialogs/SimulatedAlertDialog.h"
#include "sdk/review/ReviewService.h"
#include "support/GameplayFixture.h"

namespace {

class PromptScenes : public test::Gameplay {
 protected:
  // Invokes the handler directly instead of sending a tap, so the check that the button is on
  // screen has to be made here. A failed ASSERT leaves only this helper; the test that called it
  // runs on.
  void click(const char* path) {
    auto* b = comp<eng::ui::Button>(path);
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->gameObject().activeInHierarchy()) << path << " is not on screen";
    b->onClick.invoke();
  }
  // Game seconds until `path` is on screen, in 0.02 s frames; -1 when it is not within `limit`.
  double until(const char* path, double limit) {
    // `limit` is counted in frames of 0.02 s, so the wait ends even while game time is frozen. The
    // result is the world's clock and not the time waited, which lets a test compare it with a
    // moment of play.
    for (double t = 0; t < limit; t += 0.02) {
      step(1);
      if (active(path)) return world.time().time;
    }
    return -1;
  }
  // Declared after the fixture base that owns `world`, so the rig goes first at teardown. These
  // tests do not call create(), so the rig adds no ad object of its own.
  test::AdsRig rig{world};
};

TEST_F(PromptScenes, TheHouseBreaksAtAMinuteAndAsksForARatingAt65SecondsOfPlay) {
  load("GamePlay");
  EXPECT_NEAR(until("AdBreaks/Panel", 70), 63, 0.2) << "60 s, then the 3-2-1 countdown";
  // Five seconds of frames pass while game time stands still at about 63. After OK the popup is
  // therefore due 2 s later, at 65 on the world's clock, and not at 68.
  seconds(5);
  EXPECT_FALSE(active("RateUsPopup/BG")) << "the frozen break does not count as play";
  click("AdBreaks/Panel/OK");
  EXPECT_NEAR(until("RateUsPopup/BG/Panel", 10), 65, 0.1);

  click("RateUsPopup/BG/Panel/Star5");
  EXPECT_TRUE(active("RateUsPopup/BG/Panel/Star5/Lit"));
  seconds(1.5);
  auto* review = sdk::review::SimulatedReviewService::find(world);
  ASSERT_NE(review, nullptr) << "five stars start the review flow";
  EXPECT_EQ(review->requests(), 1);
  EXPECT_TRUE(RateUsPopup::IsRated());
  EXPECT_EQ(world.findAny("RateUsPopup"), nullptr) << "removed for good";
  // Loading builds the scene's objects afresh, so this time the popup's absence comes from the
  // remembered rating and not from the removal above.
  load("GamePlay");
  EXPECT_EQ(world.findAny("RateUsPopup"), nullptr) << "and gone again at the next start";
}

TEST_F(PromptScenes, OfflineOnTheMenuTheAlertComesBackUntilTheNetworkDoes) {
  // Both values are written before load(), so that the scene's components find them when they
  // start.
  eng::Prefs::SetInt("First_Init_PrivacyFunc", 1);
  eng::Prefs::SetInt("Once_FirstPlay", 5);
  auto* alerts = &sdk::dialogs::SimulatedAlertDialog::install(world);  // as the application does
  load("MainMenu");
  // The world hands out the service by its interface. The cast reaches the fake's writable
  // `value`, and yields null if another implementation is installed.
  auto* network = dynamic_cast<eng::FakeNetworkReachability*>(world.service<eng::NetworkReachability>());
  ASSERT_NE(network, nullptr) << "tests run on a device with a network";
  step(3);
  EXPECT_EQ(alerts->top(), nullptr) << "online: no alert";

  network->value = eng::Reachability::NotReachable;
  step(2);
  ASSERT_NE(alerts->top(), nullptr);
  EXPECT_EQ(alerts->top()->title, InternetCheck::kTitle);
  ASSERT_TRUE(alerts->press(0));
  step(1);
  ASSERT_NE(alerts->top(), nullptr) << "dismissed while offline: it comes back";

  network->value = eng::Reachability::ViaLocalArea;
  step(3);
  ASSERT_NE(alerts->top(), nullptr) << "online again: the alert waits for its dismissal";
  ASSERT_TRUE(alerts->press(0));
  // One frame was enough for the alert to return while offline, so three frames without one show
  // that the dismissal was final.
  step(3);
  EXPECT_EQ(alerts->top(), nullptr);
}

TEST_F(PromptScenes, TheStartUpSceneAsksAnAndroid14PhoneForNotificationsAtTheFirstStart) {
  // Installed before the scene is loaded, because the permission is asked for within the first
  // three frames.
  auto& phone = sdk::android::SimulatedAndroidBridge::install(world);  // Android 14
  eng::Prefs::SetInt("First_Init_PrivacyFunc", 1);
  load("Splash");
  step(3);
  EXPECT_EQ(phone.dialogPermission(), sdk::android::kPostNotifications);
  EXPECT_EQ(Quarn_NotificationPermission::PremissionCount(), 1);
  ASSERT_TRUE(phone.answer(true));
  // Long enough for the start-up scene to give way to the menu, so the count below covers two
  // scenes of the same start.
  seconds(10.5);
  ASSERT_EQ(world.scenes().activeScene()->name, "MainMenu");
  EXPECT_EQ(Quarn_NotificationPermission::PremissionCount(), 1) << "asked once per start, not per scene";
}

// What the ad overlay's dialog draws: the phone's own dialog in the phone's words, an alert the
// game raises in the game's language.
std::vector<std::string> shownDialog(eng::World& world) {
  std::vector<std::string> out;
  // The lambda receives itself as `self` so that it can recurse. An inactive object ends the walk
  // for its whole subtree, so hidden panels add nothing to the list.
  auto walk = [&out](auto& self, eng::GameObject& o) -> void {
    if (!o.activeInHierarchy()) return;
    // Collects displayText(), the words as drawn, because the raw `text` would not show whether a
    // translation took place.
    if (auto* t = o.getComponent<eng::ui::Text>(); t && !t->text.empty()) out.push_back(t->displayText());
    for (int i = 0; i < o.transform().childCount(); ++i) self(self, o.transform().child(i)->gameObject());
  };
  // Without an overlay the list stays empty, and the searches in the test then fail with an empty
  // printout.
  if (auto* overlay = world.findAny("AdOverlay")) walk(walk, *overlay);
  return out;
}

TEST_F(PromptScenes, TheOverlaysDialogsTranslateTheGamesAlertsButNotThePhonesOwnWords) {
  auto& phone = sdk::android::SimulatedAndroidBridge::install(world);  // Android 14
  auto* alerts = &sdk::dialogs::SimulatedAlertDialog::install(world);
  const std::string po = testing::TempDir() + "overlay-ru.po";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the catalogue reads it. "Allow" is given a translation on purpose: if the permission dialog
  // still shows the English word, it was left alone and did not just lack an entry.
  std::ofstream(po) << "msgid \"\"\nmsgstr \"Language: ru\\n\"\n\n"
                       "msgid \"OK\"\nmsgstr \"ОК\"\n\nmsgid \"Allow\"\nmsgstr \"Разрешить\"\n";
  std::vector<std::string> problems;
  auto cat = eng::locale::Catalogue::load(po, problems);
  ASSERT_TRUE(cat.isOk()) << cat.error();
  auto& languages = eng::locale::Localisation::of(world);
  languages.add(std::move(cat.value()));
  ASSERT_TRUE(languages.setLanguage("ru"));
  eng::Prefs::SetInt("First_Init_PrivacyFunc", 1);
  load("Splash");
  step(3);
  ASSERT_EQ(phone.dialogPermission(), sdk::android::kPostNotifications);
  const std::vector<std::string> permission = shownDialog(world);
  EXPECT_NE(std::find(permission.begin(), permission.end(), "Allow"), permission.end()) << testing::PrintToString(permission);
  // The permission is answered before the alert is raised, so that the two dialogs do not compete
  // for the overlay.
  ASSERT_TRUE(phone.answer(true));
  alerts->show("Try Later", "Ad is Not Available right now.", {"OK"}, [](int) {});
  step(1);
  const std::vector<std::string> alert = shownDialog(world);
  // The expected word is in Cyrillic letters, which look like the Latin "OK" passed to show() but
  // do not compare equal to it. Only the translated label matches.
  EXPECT_NE(std::find(alert.begin(), alert.end(), "ОК"), alert.end()) << testing::PrintToString(alert);
}

}  // namespace
