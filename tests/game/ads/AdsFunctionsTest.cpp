// The game's ad facade: requests without a controller go nowhere and grant nothing; with one
// they reach it under their placement; the ad badge rule; the one-second panel.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ads/AdsRig.h"
#include "ads/core/AdRecorder.h"
#include "ads/country/CountryChecker.h"
#include "ads/overlay/QuarnAdOverlay.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "game/GameTypes.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/AdsFunctions.h"
#include "game/core/Data.h"
#include "sdk/direct/DirectAdSdk.h"

namespace {

using sdk::mediation::AdFormat;

// Components are added only in the test bodies, after the constructor has registered their types
// and cleared the statics. The destructor clears them again while `world` still exists. A test's
// own AdsRig is a local, so it is gone by then.
class Facade : public testing::Test {
 protected:
  Facade() {
    Tamsel::registerGameTypes(eng::TypeRegistry::instance());
    test::resetAdStatics();
  }
  ~Facade() override {
    test::resetAdStatics();  // the package's and the game's
  }
  void seconds(double s) { world.runFor(s); }

  eng::World world;
};

TEST_F(Facade, WithoutAControllerNothingIsShownRaisedOrGranted) {
  auto* facade = world.createObject("Facade")->addComponent<AdsFunctions>();
  int rewards = 0;
  AdsFunctions::ShowRewarded_Ad("Get_Hints_Rwd", [&] { ++rewards; });
  facade->ShowAd("Inter_Hints_cls");
  AdsFunctions::Native("Hint_mrec");
  AdsFunctions::HideNative();
  AdsFunctions::CallAnalatics("Hint_Used");
  // Far longer than the 16 s or so in which the next test's rewarded ad pays, so a late reward
  // would show up here.
  seconds(30);
  EXPECT_EQ(rewards, 0) << "no controller, no reward";
  // Five calls were made above but four requests are recorded: one of the calls leaves no entry.
  ASSERT_EQ(AdsFunctions::requests().size(), 4u);
  for (const auto& r : AdsFunctions::requests()) EXPECT_FALSE(r.forwarded) << r.kind;
  EXPECT_EQ(world.service<ads::AdRecorder>(), nullptr) << "nothing reached an ad controller";
}

TEST_F(Facade, RequestsReachTheControllerUnderTheirPlacement) {
  test::AdsRig rig(world);
  rig.create();
  // The analytics manager starts the suite first and the controller after it, over several frames,
  // so a request made right after create() would come too early.
  seconds(5);
  ASSERT_TRUE(rig.controller()->isSdkInitialized);
  AdsFunctions::Native("Pause_mrec");
  const auto* mrec = rig.sdk().view(AdFormat::MRec, AdsIds::MRECBannerAdUnitId());
  ASSERT_NE(mrec, nullptr);
  EXPECT_TRUE(mrec->visible);
  EXPECT_EQ(mrec->placement, "Pause_mrec");
  AdsFunctions::HideNative();
  // `mrec` is the same view as before: hiding turns it invisible but keeps it, so the pointer can
  // still be read.
  EXPECT_FALSE(mrec->visible);

  int rewards = 0;
  AdsFunctions::ShowRewarded_Ad("Get_Play_again", [&] { ++rewards; });
  seconds(0.1);
  EXPECT_TRUE(rig.sdk().fullscreenOnScreen());
  EXPECT_EQ(rewards, 0) << "the reward waits for the close";
  // With the 0.1 s above this makes 16.1 s, just past the simulated ad's 15 s, so the ad has
  // closed and the reward has been paid.
  seconds(16);
  EXPECT_EQ(rewards, 1);
  for (const auto& r : AdsFunctions::requests()) EXPECT_TRUE(r.forwarded) << r.kind << " " << r.placement;
}

// A failure inside a request reaches the log as a warning and the caller carries on.
TEST_F(Facade, AFailureInsideARequestIsLoggedAndTheCallerCarriesOn) {
  test::AdsRig rig(world);
  rig.create();
  seconds(3);
  // An ad must be ready, or the request might end before it reaches the sound listener that throws
  // below.
  ASSERT_TRUE(rig.controller()->IsRewardedAdAvailable());
  AdController::updateGameSoundMethod.addListener([](bool) { throw std::runtime_error("mixer gone"); });
  eng::LogCapture log;
  AdsFunctions::ShowRewarded_Ad("Get_Hints_Rwd", [] {});
  EXPECT_EQ(log.count(eng::LogLevel::Warning, "AdsFunctions.ShowRewarded_Ad Get_Hints_Rwd failed: mixer gone"), 1);
}

// The game's bottom banner: the direct manager's unless the country lookup found Russia, then
// the controller's under "Banner"; the manager's MREC sits top right; the overlay draws the
// direct views that show an ad.
TEST_F(Facade, TheBannerGoesToTheDirectManagerOrInRussiaToTheController) {
  test::AdsRig rig(world);
  rig.create();
  auto* sim = &sdk::direct::SimulatedDirectAdSdk::install(world);
  auto* overlay = world.createObject("Overlay")->addComponent<QuarnAdOverlay>();
  auto* direct = world.createObject("Admob")->addComponent<AdmobManager>();
  direct->InitializeAdMob();
  seconds(3);
  // Both views must exist before the lines below look them up in the simulated SDK and dereference
  // the result.
  ASSERT_TRUE(direct->hasBannerView() && direct->hasMrecView());
  EXPECT_EQ(sim->view(direct->mrecView())->position, sdk::direct::AdPosition::TopRight);
  EXPECT_EQ(sim->view(direct->mrecView())->size, sdk::direct::DirectAdSdk::kMediumRectangle);
  // Set only now, after the controller has started, since its own setting would otherwise replace
  // this one and the banner messages counted below would be filtered out.
  eng::Log::setFilter(eng::LogLevel::Info);  // the controller set it to warnings
  eng::LogCapture log;

  AdsFunctions::ShowBanner();
  seconds(0.1);
  EXPECT_TRUE(sim->view(direct->bannerView())->visible);
  EXPECT_EQ(log.count("<========== Show Admob banner ==========>"), 1);
  EXPECT_EQ(overlay->directPanels().size(), 1u) << "the overlay draws the direct banner";
  direct->ShowMREC();
  seconds(0.1);
  // The direct banner is still up, so the MREC makes two panels.
  EXPECT_EQ(overlay->directPanels().size(), 2u);
  AdsFunctions::HideBanner();
  EXPECT_FALSE(sim->view(direct->bannerView())->visible);

  // Sets the lookup's result directly. The direct banner was hidden just before, so finding it
  // still hidden below shows that this second ShowBanner() went past the direct manager.
  CountryChecker::russiaCountry = true;
  AdsFunctions::ShowBanner();
  seconds(0.1);
  EXPECT_EQ(log.count("<========== Show max banner ==========>"), 1);
  EXPECT_FALSE(sim->view(direct->bannerView())->visible);
  const auto* mediation = rig.sdk().view(AdFormat::Banner, AdsIds::BannerAdUnitId());
  ASSERT_NE(mediation, nullptr);
  EXPECT_TRUE(mediation->visible);
  EXPECT_EQ(mediation->placement, "Banner");
  AdsFunctions::HideBanner();
  EXPECT_FALSE(mediation->visible);
}

TEST_F(Facade, OnlyTheFirstFacadeIsTheInstanceAndItOutlivesSceneLoads) {
  auto* first = world.createObject("First")->addComponent<AdsFunctions>();
  auto* second = world.createObject("Second")->addComponent<AdsFunctions>();
  // The reference tells whether the component still lives, which the raw pointer `second` could
  // not.
  eng::Ref<AdsFunctions> secondRef(second);
  world.runFrames(1, 0.02);
  EXPECT_EQ(AdsFunctions::instance.get(), first);
  EXPECT_TRUE(secondRef) << "a later copy is not destroyed";
  // Single mode replaces the current scene, and the new one has no objects, so a facade found
  // afterwards can only be the one that was kept.
  auto loaded = world.scenes().loadFromText(R"({"objects": []})", "Next.json", eng::LoadSceneMode::Single);
  ASSERT_TRUE(loaded) << loaded.error();
  world.runFrames(2, 0.02);
  EXPECT_EQ(AdsFunctions::instance.get(), first) << "kept across scene loads";
}

TEST_F(Facade, TheAdBadgeFollowsTheRemoteFlag) {
  auto* icon = world.createObject("Icon");
  struct Case {
    bool visibleBefore, flag;
  };
  // The four cases pair each starting state with each flag. A badge already in the right state
  // must stay so, which rules out a plain toggle: {true, true} has to end visible.
  for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
    icon->setActive(c.visibleBefore);
    Tamsel::Data::Rc_CheckAd(icon, c.flag, "Inter_Pause");
    EXPECT_EQ(icon->activeSelf(), c.flag);
  }
  Tamsel::Data::Rc_CheckAd(nullptr, true, "Inter_Pause");  // no icon: nothing happens
}

TEST_F(Facade, HandleInterAdShowsThePanelForOneRealSecondThenActs) {
  auto* obj = world.createObject("Facade");
  auto* panel = world.createObject("Panel");
  // Hidden first, so that the check after startRoutine() proves the routine itself opened the
  // panel.
  panel->setActive(false);
  auto* slider = world.createObject("Bar")->addComponent<eng::ui::Slider>();
  auto* facade = obj->addComponent<AdsFunctions>();
  facade->adLoading_Panel = eng::Ref<eng::GameObject>(panel);
  facade->slider = eng::Ref<eng::ui::Slider>(slider);
  world.time().timeScale = 0;  // a paused game does not hold the panel up

  int acted = 0;
  facade->startRoutine(facade->HandleInterAd([&] { ++acted; }));
  // No frame has run yet: the routine runs up to its first wait inside startRoutine().
  EXPECT_TRUE(panel->activeSelf());
  seconds(0.5);
  EXPECT_NEAR(slider->value(), 0.5f, 0.1f);
  EXPECT_EQ(acted, 0);
  // 0.5 s and 0.6 s make 1.1 s, just past the panel's one second. The action was still waiting at
  // the halfway check and has now run exactly once.
  seconds(0.6);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(acted, 1);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

}  // namespace
