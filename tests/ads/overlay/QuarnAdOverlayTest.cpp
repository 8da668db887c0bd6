// The ad overlay on a 1080 x 1920 phone at density 3: a full-screen ad's panel with its
// countdown in real time and its close control reached through UiInput (an early close, no
// reward), the countdown running out (the reward), taps on the panel kept from the game,
// and the banner and MREC rectangles at the frames the controller asked for, the bottom banner's
// height handed to the UI's layout.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ads/overlay/QuarnAdOverlay.h"
#include "engine/input/Input.h"
#include "engine/platform/ScreenInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/AdsHarness.h"

namespace adstest {
namespace {

using AT = AdController::AdType;
using BT = AdController::BannerAdTypes;
using eng::ui::Rect;

// In the density-independent units that ad views are measured in, this screen is 1080 / 3 = 360
// wide and 1920 / 3 = 640 high.
constexpr int kWidth = 1080, kHeight = 1920;
constexpr float kDensity = 3;

// The harness with a phone screen and the overlay on its own object.
struct OverlayRig {
  OverlayRig() {
    // The screen service and the UI system each hold a screen description; both get the same one
    // before the overlay exists and before ready() sets up the ads.
    h.world.addService(std::make_unique<eng::ScreenInfo>(eng::ScreenState{kWidth, kHeight, {}, kDensity}));
    eng::ui::UiSystem::of(h.world).setScreen({kWidth, kHeight, {}, kDensity});
    overlay = h.world.createObject("AdOverlay")->addComponent<QuarnAdOverlay>();
    // Counts the hook that is raised when a rewarded ad is closed before its reward is earned.
    AdController::cancelRewardedAdMethod.addListener([this] { ++cancelled; });
  }

  eng::ui::UiInput& input() { return eng::ui::UiSystem::of(h.world).input(); }
  static Rect screenRect(const eng::GameObject& o) { return o.getComponent<eng::ui::RectTransform>()->screenRect(); }
  bool panelUp() const { return overlay->fullscreenPanel()->activeInHierarchy(); }
  std::string countdown() const { return overlay->countdownText()->text; }
  // The action captures the rig, so the rig has to outlive any ad shown with it.
  AdController::Action reward() {
    return [this] { ++rewards; };
  }

  AdsHarness h;
  QuarnAdOverlay* overlay = nullptr;
  int rewards = 0;
  int cancelled = 0;
};

// The rig is a plain struct so that it can serve as a fixture here and also be built afresh for
// each case inside a single test, as OverlayClose does.
struct Overlay : ::testing::Test, OverlayRig {};

TEST_F(Overlay, ARewardedAdCountsDownInRealTimeAndGrantsItsRewardWhenTheCountdownEnds) {
  AdController* c = h.ready();
  EXPECT_FALSE(panelUp());
  // -1 stands for no full-screen ad, which keeps it apart from a countdown that has reached 0.
  EXPECT_EQ(overlay->secondsLeft(), -1);
  const double duration = h.sim->behaviour(AdFormat::Rewarded).adDuration;  // 15 in the shipped settings
  c->ShowAd(AT::REWARDED, "Get_Hints_Rwd", reward());
  h.run(0.05);
  ASSERT_TRUE(panelUp());
  EXPECT_TRUE(overlay->closeButton()->gameObject().activeInHierarchy());
  // The seconds left are rounded up: 0.05 s into a 15 s ad, 14.95 s remain and the text still says
  // 15.
  EXPECT_EQ(countdown(), "Reward in " + std::to_string(static_cast<int>(duration)) + " s");
  EXPECT_TRUE(eng::ui::UiSystem::of(h.world).input().raycast(screenRect(*overlay->fullscreenPanel()).center()).object)
      << "the panel covers the screen";
  EXPECT_TRUE(eng::InputState::of(h.world).pointerWanted()) << "a captured desktop mouse is freed for the close control";

  // Game time stands still; the countdown does not.
  h.world.time().timeScale = 0;
  h.run(5);
  EXPECT_EQ(overlay->secondsLeft(), static_cast<int>(duration) - 5);
  EXPECT_EQ(countdown(), "Reward in " + std::to_string(static_cast<int>(duration) - 5) + " s");
  h.world.time().timeScale = 1;

  // For a 15 s ad this runs 9.8 s more, to 14.85 s in all. The 0.15 s left still shows as 1, and
  // no reward has come. The next 0.3 s carries it past the end.
  h.run(duration - 5 - 0.2);
  EXPECT_TRUE(panelUp());
  EXPECT_EQ(overlay->secondsLeft(), 1);
  EXPECT_EQ(rewards, 0);
  h.run(0.3);
  EXPECT_FALSE(panelUp()) << "gone with the ad";
  // The pointer and the reward are checked a few frames after the panel has gone, which gives the
  // end of the ad time to reach the controller and the input state.
  h.run(0.05);
  EXPECT_FALSE(eng::InputState::of(h.world).pointerWanted());
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(h.log.count("-------- Gave Reward --------"), 1);
}

TEST(OverlayClose, TappingCloseEndsTheAdEarlyWithoutAReward) {
  struct Case {
    const char* name;
    std::function<void(AdController&, AdController::Action)> show;
    double untilOnScreen;  // the interstitial has its 2-second panel first
    AdFormat format;
    const char* closedLine;
    int cancelHook;  // the hook of a rewarded ad closed unearned
  };
  const Case cases[] = {
      {"rewarded", [](AdController& c, AdController::Action a) { c.ShowAd(AT::REWARDED, "Get_Hints_Rwd", a); }, 0.05,
       AdFormat::Rewarded, "-------- Reward Skipped --------", 1},
      {"interstitial", [](AdController& c, AdController::Action) { c.ShowAd(AT::INTERSTITIAL, "Inter_Pause"); }, 2.1,
       AdFormat::Interstitial, "-------- Interstitial dismissed --------", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new rig for each case, so the counters, the log and the simulated SDK start from nothing.
    OverlayRig f;
    AdController* c = f.h.ready();
    k.show(*c, f.reward());
    // The rewarded ad is up within 0.05 s; the interstitial needs its 2 s panel first, hence 2.1
    // s.
    f.h.run(k.untilOnScreen);
    ASSERT_TRUE(f.panelUp());
    ASSERT_EQ(f.h.sim->fullscreenFormat(), k.format);

    eng::ui::Button* close = f.overlay->closeButton();
    eng::ui::IPointerHandler* got = f.input().tap(OverlayRig::screenRect(close->gameObject()).center());
    EXPECT_EQ(got, static_cast<eng::ui::IPointerHandler*>(close)) << "the close control takes the tap";
    // No frame has run since the tap, so the panel must be taken down by the tap itself and not by
    // a later update. The closing line in the log is given 0.1 s.
    EXPECT_FALSE(f.panelUp()) << "off the screen at once";
    f.h.run(0.1);
    EXPECT_EQ(f.h.log.count(k.closedLine), 1);
    EXPECT_FALSE(f.h.sim->fullscreenOnScreen());
    // Runs for the ad's whole length after the close. A countdown left running would end in this
    // time and pay the reward or log the close a second time.
    f.h.run(f.h.sim->behaviour(k.format).adDuration);
    EXPECT_EQ(f.rewards, 0) << "the reward the ad would have earned never comes";
    EXPECT_EQ(f.h.log.count(k.closedLine), 1) << "closed once";
    EXPECT_EQ(f.cancelled, k.cancelHook);
    EXPECT_FALSE(f.panelUp());
  }
}

TEST_F(Overlay, TapsOnTheAdDoNotReachTheGameBelow) {
  auto* game = h.world.createObject("HUD");
  game->addComponent<eng::ui::Canvas>();
  game->addComponent<eng::ui::RectTransform>();
  // A button stretched over the whole canvas, so a tap anywhere would reach the game unless
  // something above it takes the tap.
  auto* whole = h.world.createObject("Everywhere", game);
  whole->addComponent<eng::ui::RectTransform>()->stretch();
  whole->addComponent<eng::ui::Image>();
  int clicks = 0;
  whole->addComponent<eng::ui::Button>()->onClick.addListener([&] { ++clicks; });

  AdController* c = h.ready();
  const eng::Vector2 middle{kWidth / 2.0f, kHeight / 2.0f};
  // The tap without an ad is the control: it shows that the button can be hit at this point, so
  // the missing click later is due to the panel.
  input().tap(middle);
  ASSERT_EQ(clicks, 1) << "the game's button works with no ad up";
  c->ShowAd(AT::REWARDED, "Get_Hints_Rwd", reward());
  h.run(0.05);
  // Null means that no handler took the tap: the panel stops it without acting on it, and the
  // button underneath is not offered it instead.
  EXPECT_EQ(input().tap(middle), nullptr);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(h.sim->fullscreenOnScreen()) << "a tap on the ad itself does not close it";
}

TEST_F(Overlay, BannerAndMrecAreTestAdRectanglesAtTheControllersFrames) {
  AdController* c = h.ready([](AdController& a) {
    a.bannerPosition = sdk::mediation::ViewAnchor::BottomCenter;
    a.customMrecPosition = true;
    a.MrecPosition = AdController::CustomMrecPos::Bottom;
    a.useBannerHeightForMrecOffset = true;
  });
  EXPECT_FALSE(overlay->bannerPanel()->activeSelf()) << "created and loaded, not shown";
  EXPECT_FALSE(overlay->mrecPanel()->activeSelf());
  c->ShowBannerAd(BT::BANNER, "Banner");
  c->ShowBannerAd(BT::NATIVE, "Hint_mrec");
  h.run(0.05);

  // Banner: 320 x 50 units at the bottom centre; MREC: x = (1080 - 900) / 2 / 3 = 30,
  // y = (1920 - 750) / 3 - 1.3 * 50 = 325 units from the top. Pixels from the lower-left.
  ASSERT_TRUE(overlay->bannerPanel()->activeInHierarchy());
  ASSERT_TRUE(overlay->mrecPanel()->activeInHierarchy());
  // 320 x 50 units are 960 x 150 pixels, centred at x = (1080 - 960) / 2 = 60 and resting on the
  // bottom edge.
  EXPECT_EQ(screenRect(*overlay->bannerPanel()), (Rect{60, 0, 960, 150}));
  // 300 x 250 units are 900 x 750 pixels. The top is 325 * 3 = 975 pixels down, so the lower edge
  // is at 1920 - 975 - 750 = 195, which leaves 45 pixels above the banner.
  EXPECT_EQ(screenRect(*overlay->mrecPanel()), (Rect{90, 195, 900, 750}));
  EXPECT_EQ(eng::ui::UiSystem::of(h.world).bottomCover(), 150) << "the banner's top; the MREC above it is no banner";
  for (eng::GameObject* view : {overlay->bannerPanel(), overlay->mrecPanel()}) {
    auto* label = view->getComponentInChildren<eng::ui::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Test Ad");
    EXPECT_TRUE(label->isActiveAndEnabled());
  }

  // One view is hidden and the other destroyed: either way its panel must go, and the layout gets
  // the bottom of the screen back.
  c->HideBannerAd(BT::BANNER);
  c->DestroyBannerAd(BT::NATIVE);
  h.run(0.05);
  EXPECT_FALSE(overlay->bannerPanel()->activeInHierarchy());
  EXPECT_FALSE(overlay->mrecPanel()->activeInHierarchy());
  // 75 is the middle of the 150 pixels the banner covered.
  EXPECT_FALSE(input().raycast({kWidth / 2.0f, 75}).object) << "nothing of the banner is left to catch a tap";
  EXPECT_EQ(eng::ui::UiSystem::of(h.world).bottomCover(), 0);

  c->ShowBannerAd(BT::BANNER, "Banner");
  h.run(0.05);
  EXPECT_EQ(screenRect(*overlay->bannerPanel()), (Rect{60, 0, 960, 150})) << "the same view comes back";
}

TEST_F(Overlay, AShownViewWithoutAnAdDrawsNothing) {
  // Set before ready(), because the views are created and loaded there; the MREC then never gets
  // an ad.
  h.sim->behaviour(AdFormat::MRec).fill = false;
  AdController* c = h.ready();
  c->ShowBannerAd(BT::NATIVE, "Pause_mrec");
  h.run(2);
  // The SDK does count the view as visible, so the panel stays off for want of an ad and not
  // because the view was never shown.
  ASSERT_TRUE(h.sim->view(AdFormat::MRec, AdsIds::MRECBannerAdUnitId())->visible);
  EXPECT_FALSE(overlay->mrecPanel()->activeSelf());
}

TEST(OverlayPixels, ViewFramesTurnIntoScreenPixelsFromTheLowerLeft) {
  // The vertical axis is flipped: a view's lower edge is at screen height - (y + height) *
  // density. Here that is 1000 - (0 + 50) * 2 = 900, and in the next case 1000 - (450 + 50) * 2 =
  // 0.
  EXPECT_EQ(QuarnAdOverlay::toScreenPixels(0, 0, 320, 50, 2, 1000), (Rect{0, 900, 640, 100})) << "top-left";
  EXPECT_EQ(QuarnAdOverlay::toScreenPixels(10, 450, 320, 50, 2, 1000), (Rect{20, 0, 640, 100})) << "bottom edge";
}

}  // namespace
}  // namespace adstest
