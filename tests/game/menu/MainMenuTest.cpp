// The main menu scene: the first launch's privacy panel and first-play chain, a returning
// player's menu, the modes (free and rewarded), the remote flags' interstitials and icons,
// quitting and the policy link.
#include <gtest/gtest.h>

#include "ads/AdsRig.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "support/GameplayFixture.h"

namespace {

using sdk::mediation::AdFormat;

// Tests drive the menu as a player would: the stored keys are set, the scene is loaded, buttons
// are clicked by scene path, and game time is advanced by hand past the loading waits. Results are
// read from the panels, the stored keys and the log of ad requests.
class Menu : public test::Gameplay {
 protected:
  // The remote flags and the country are statics, so a value set by one test would outlive its
  // scene and change the next menu.
  void TearDown() override { test::resetAdStatics(); }
  // The keys must be written before the load, because the menu decides at its start whether to
  // show the privacy panel. 1 and 5 are the values a first launch leaves behind.
  void open(bool returning) {
    if (returning) {
      eng::Prefs::SetInt("First_Init_PrivacyFunc", 1);
      eng::Prefs::SetInt("Once_FirstPlay", 5);
    }
    load("MainMenu");
  }
  // A failed ASSERT leaves only this helper, not the calling test. It stops before a missing
  // button is dereferenced or a hidden one is clicked.
  void press(const char* path) {
    auto* b = comp<eng::ui::Button>(path);
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->acceptsInput()) << path << " is not on screen";
    b->click();
  }
  // Searches the whole log for an exact match, so a request made earlier in the test counts too,
  // and a check that something was not asked has to come before the step that asks. It proves a
  // request, not that an ad was shown.
  bool asked(const std::string& kind, const std::string& placement) {
    for (const auto& r : AdsFunctions::requests())
      if (r.kind == kind && r.placement == placement) return true;
    return false;
  }
  std::string scene() { return world.scenes().activeScene()->name; }
  int key(const char* k) { return eng::Prefs::GetInt(k); }
};

TEST_F(Menu, FirstLaunchWalksThroughPrivacyAvatarAndName) {
  open(false);
  EXPECT_TRUE(active("Menu/Privacy")) << "shown by itself once";
  EXPECT_TRUE(asked("mrec", "Privacy_mrec"));
  // Both keys are already stored when the panel appears, before Agree is tapped.
  EXPECT_EQ(key("First_Init_PrivacyFunc"), 1);
  EXPECT_EQ(key("Once_FirstPlay"), 5);
  EXPECT_EQ(key("OnceProfile_"), 1);
  EXPECT_EQ(key("Once_Avatar_Manager"), 1);
  EXPECT_EQ(text("Menu/MainPage/NameBtn/Label"), "Adam");
  EXPECT_TRUE(obj("Menu/AvatarPicker/Card/Content/Avatar0/Selected")->activeSelf()) << "avatar 0 for a new installation";

  press("Menu/Privacy/Card/AgreeBtn");
  EXPECT_FALSE(active("Menu/Privacy"));
  EXPECT_TRUE(active("Menu/Loading"));
  // 2.9 s and then 0.2 s more bracket the 3 s wait: the picker is still closed at 2.9 s and open
  // at 3.1 s.
  seconds(2.9);
  EXPECT_FALSE(active("Menu/AvatarPicker"));
  seconds(0.2);
  EXPECT_TRUE(active("Menu/AvatarPicker")) << "3 s after the privacy panel";
  EXPECT_FALSE(active("Menu/Loading"));
  EXPECT_TRUE(asked("mrec", "Avatar_mrec"));

  press("Menu/AvatarPicker/Card/DoneBtn");
  EXPECT_FALSE(active("Menu/AvatarPicker"));
  EXPECT_TRUE(active("Menu/Loading"));
  seconds(3.1);
  EXPECT_TRUE(active("Menu/ProfileEditor"));
  EXPECT_EQ(comp<eng::ui::InputField>("Menu/ProfileEditor/Card/Field")->text(), "Adam");
  EXPECT_TRUE(comp<eng::ui::Button>("Menu/ProfileEditor/Card/DoneBtn")->interactable) << "the default name is valid";
  EXPECT_TRUE(asked("mrec", "Profile_mrec"));

  press("Menu/ProfileEditor/Card/DoneBtn");
  EXPECT_FALSE(active("Menu/ProfileEditor"));
  EXPECT_EQ(eng::Prefs::GetString("PlayerName"), "Adam");
}

TEST_F(Menu, ASecondLaunchShowsNeitherPrivacyNorFirstPlay) {
  open(true);
  EXPECT_FALSE(active("Menu/Privacy"));
  EXPECT_FALSE(asked("mrec", "Privacy_mrec"));
  press("Menu/MainPage/PrivacyBtn");
  EXPECT_TRUE(active("Menu/Privacy")) << "the button opens it again";
  press("Menu/Privacy/Card/AgreeBtn");
  // Longer than the 3 s after which a first launch would open the picker, so a chain started by
  // Agree would be visible by now.
  seconds(4);
  EXPECT_FALSE(active("Menu/AvatarPicker")) << "no first-play chain";
  EXPECT_EQ(key("Once_FirstPlay"), 5);
}

TEST_F(Menu, ModeZeroIsFreeAndBackReturnsToTheMenu) {
  open(true);
  press("Menu/MainPage/PlayBtn");
  EXPECT_TRUE(active("Menu/Loading"));
  seconds(3.1);
  EXPECT_TRUE(active("Menu/ModeSelection"));
  EXPECT_TRUE(active("Menu/MainPage")) << "the menu page stays beneath";
  press("Menu/ModeSelection/BackBtn");
  seconds(3.1);
  EXPECT_FALSE(active("Menu/ModeSelection"));
  press("Menu/MainPage/PlayBtn");
  seconds(3.1);
  press("Menu/ModeSelection/Mode0");
  EXPECT_EQ(key("ModeNumber_"), 0);
  seconds(3.1);
  EXPECT_EQ(scene(), "GamePlay");
}

// Each card says what its mode is; a mode escaped in shows its best time, the others none.
TEST_F(Menu, TheModeCardsShowTheirLineAndABestTimeOnlyOnceEscaped) {
  // 62.3 s is shown as 1:03, so a part second counts up; rounding to the nearest would give 1:02.
  // The 0 for mode 1 stands for no escape yet and must leave its line hidden.
  eng::Prefs::SetFloat("BestTime_2", 62.3f);
  eng::Prefs::SetFloat("BestTime_1", 0);
  open(true);
  press("Menu/MainPage/PlayBtn");
  seconds(3.1);
  for (const char* card : {"Menu/ModeSelection/Mode0", "Menu/ModeSelection/Mode1", "Menu/ModeSelection/Mode2"}) {
    const std::string c(card);
    EXPECT_FALSE(text((c + "/About").c_str()).empty()) << card;
    EXPECT_EQ(active((c + "/Best").c_str()), c.ends_with("2")) << card;
  }
  EXPECT_EQ(text("Menu/ModeSelection/Mode2/Best"), "Best 1:03");
}

TEST_F(Menu, ARewardedModeLoadsOnlyOnceTheAdIsWatched) {
  test::AdsRig rig(world);
  open(true);
  rig.create();
  seconds(10);
  ASSERT_TRUE(rig.controller()->IsRewardedAdAvailable());
  press("Menu/MainPage/PlayBtn");
  seconds(3.1);

  rig.sdk().behaviour(AdFormat::Rewarded).viewer = sdk::mediation::ViewerAction::CloseEarly;
  press("Menu/ModeSelection/Mode2");
  // The choice stays stored when the ad is declined; picking Mode1 later overwrites the 2 with 1.
  EXPECT_EQ(key("ModeNumber_"), 2) << "stored before the ad";
  step(2);
  EXPECT_TRUE(rig.sdk().fullscreenOnScreen());
  seconds(8);
  EXPECT_EQ(scene(), "MainMenu") << "declined: no load";
  EXPECT_FALSE(active("Menu/Loading"));

  rig.sdk().behaviour(AdFormat::Rewarded).viewer = sdk::mediation::ViewerAction::WatchToEnd;
  seconds(12);  // the rewarded format loads again
  press("Menu/ModeSelection/Mode1");
  // Half a second past the ad's end falls inside the 3 s loading wait, so the panel is still up
  // and the scene has not changed yet.
  seconds(rig.sdk().behaviour(AdFormat::Rewarded).adDuration + 0.5);
  EXPECT_TRUE(active("Menu/Loading")) << "the reward starts the load";
  seconds(3.1);
  EXPECT_EQ(scene(), "GamePlay");
  EXPECT_EQ(key("ModeNumber_"), 1);
}

TEST_F(Menu, RemoteFlagsShowTheIconsAndAskForTheInterstitials) {
  test::AdsRig rig(world);
  rig.create();
  open(true);
  EXPECT_FALSE(obj("Menu/MainPage/PlayBtn/AdIcon")->activeSelf()) << "all flags off by default";
  EXPECT_FALSE(obj("Menu/ModeSelection/Mode0/AdIcon")->activeSelf());
  press("Menu/MainPage/PlayBtn");
  EXPECT_FALSE(asked("interstitial", "Inter_Play_clk"));

  QuarnRemoteConfig::Inter_Play_clk = QuarnRemoteConfig::Inter_Privacy_Ok = QuarnRemoteConfig::Inter_Modes_clk = true;
  // The flags are set on a menu that has already started, so the scene is loaded again for the
  // icons to follow them. The stored keys remain, so this is still a returning player.
  load("MainMenu");
  EXPECT_TRUE(obj("Menu/MainPage/PlayBtn/AdIcon")->activeSelf());
  EXPECT_TRUE(obj("Menu/MainPage/PrivacyBtn/AdIcon")->activeSelf());
  EXPECT_TRUE(obj("Menu/Privacy/Card/AgreeBtn/AdIcon")->activeSelf());
  EXPECT_TRUE(obj("Menu/ModeSelection/Mode0/AdIcon")->activeSelf());
  press("Menu/MainPage/PlayBtn");
  EXPECT_TRUE(asked("interstitial", "Inter_Play_clk"));
  press("Menu/MainPage/PrivacyBtn");
  press("Menu/Privacy/Card/AgreeBtn");
  EXPECT_TRUE(asked("interstitial", "RC_Inter_Privacy_Ok")) << "the placement carries the RC_ prefix";
}

// Each menu start hides any MREC and asks for the bottom banner; in Russia that is the
// mediation banner under "Banner", shown again on every return to the menu.
TEST_F(Menu, EveryMenuStartAsksForTheBottomBanner) {
  test::AdsRig rig(world);
  CountryChecker::russiaCountry = true;
  rig.create();
  seconds(2);
  open(true);
  std::vector<std::string> kinds;
  for (const auto& r : AdsFunctions::requests()) kinds.push_back(r.kind + " " + r.placement);
  // The whole log is compared, so order matters and an extra request fails. The hide request has
  // an empty placement, hence its trailing space.
  EXPECT_EQ(kinds, (std::vector<std::string>{"hide_mrec ", "banner Banner"}));
  step(1);
  const auto* banner = rig.sdk().view(AdFormat::Banner, AdsIds::BannerAdUnitId());
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->visible);
  EXPECT_EQ(banner->placement, "Banner");

  // Hidden first, so that the last check can pass only if the new menu start shows the banner
  // again. The same view is read before and after the reload.
  AdsFunctions::HideBanner();
  load("MainMenu");
  step(1);
  EXPECT_TRUE(banner->visible) << "shown again on the return to the menu";
}

TEST_F(Menu, QuitAsksFirstAndThePolicyOpensInTheBrowser) {
  // Installed before the menu opens, so quitting is only counted and the test can go on to the
  // policy link after Yes.
  auto doubles = eng::installPlatformDoubles(world);
  open(true);
  press("Menu/MainPage/QuitBtn");
  EXPECT_TRUE(active("Menu/Quit"));
  EXPECT_TRUE(asked("mrec", "Quit_mrec"));
  press("Menu/Quit/Card/NoBtn");
  EXPECT_FALSE(active("Menu/Quit"));
  EXPECT_EQ(doubles.app->quitCalls(), 0);
  press("Menu/MainPage/QuitBtn");
  press("Menu/Quit/Card/YesBtn");
  EXPECT_EQ(doubles.app->quitCalls(), 1);

  press("Menu/MainPage/PrivacyBtn");
  press("Menu/Privacy/Card/PolicyBtn");
  EXPECT_EQ(doubles.urls->opened(), std::vector<std::string>{"https://tiptoe.example/privacy"});
}

}  // namespace
