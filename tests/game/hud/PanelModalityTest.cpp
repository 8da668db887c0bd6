// Every panel of the house that covers play, opened as the game opens it, then played at
// through the window's input router with real platform events: the mouse moves, W is held,
// both sticks are pushed, and the panel's first button is clicked. Under each panel the child
// neither turns nor walks, the mouse is free, and the click is the button's. Then the panels
// that can stack: pause over the keypad, an ad break over the hint offer, a catch with the
// keypad open.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ads/overlay/QuarnAdOverlay.h"
#include "ads/rateus/RateUsPopup.h"
#include "engine/input/Input.h"
#include "engine/platform/AlertDialog.h"
#include "engine/platform/InputRouter.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/ScreenInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WantsPointer.h"
#include "game/ads/AdsFunctions.h"
#include "game/lock/ElectricLock.h"
#include "game/prompt/RandomTask.h"
#include "sdk/android/AndroidBridge.h"
#include "sdk/dialogs/SimulatedAlertDialog.h"
#include "sdk/review/ReviewService.h"
#include "support/CaseName.h"
#include "support/GameplayFixture.h"

namespace {

using eng::PlatformEvent;
using eng::PlatformEventType;
using eng::Vector2;

class HousePanels : public test::Gameplay {
 protected:
  void SetUp() override {
    eng::ui::UiSystem::of(world).setScreen({1280, 720, {}, 1});
    // The window's stand-ins for the device's dialogs: each stays up until it is answered.
    // A desktop window's screen, which the SDK lays its ad views out on too.
    eng::ScreenState screen;
    screen.width = 1280;
    screen.height = 720;
    screen.density = 1;
    world.addService(std::make_unique<eng::ScreenInfo>(screen));
    sdk::dialogs::SimulatedAlertDialog::install(world);
    sdk::android::SimulatedAndroidBridge::install(world);
    sdk::review::SimulatedReviewService::install(world, {.answerFrames = 60});
    load("GamePlay");
    seconds(3);  // the hub is found, the ads are loaded
    router = std::make_unique<eng::InputRouter>(world, &window);
  }

  // Feeds the events, then runs one frame as the game loop does.
  void frame(std::initializer_list<PlatformEvent> events) {
    for (const auto& e : events) router->handle(e);
    router->update(0.02f);
    step(1);
  }
  static PlatformEvent mouse(PlatformEventType t, Vector2 at, Vector2 delta = {}) {
    PlatformEvent e;
    e.type = t;
    e.position = at;
    e.delta = delta;
    return e;
  }
  static PlatformEvent key(PlatformEventType t, const char* name) {
    PlatformEvent e;
    e.type = t;
    e.key = name;
    return e;
  }
  static PlatformEvent stick(eng::PadAxis a, float v) {
    PlatformEvent e;
    e.type = PlatformEventType::PadAxis;
    e.axis = a;
    e.value = v;
    return e;
  }
  void pad(eng::PadButton b) {
    PlatformEvent e;
    e.type = PlatformEventType::PadButtonDown;
    e.padButton = b;
    frame({e});
    e.type = PlatformEventType::PadButtonUp;
    frame({e});
  }
  void click(Vector2 at) { frame({mouse(PlatformEventType::MouseDown, at), mouse(PlatformEventType::MouseUp, at)}); }
  void press(const char* name) {
    frame({key(PlatformEventType::KeyDown, name)});
    frame({key(PlatformEventType::KeyUp, name)});
  }
  // A click in the 3D view, away from every HUD widget: it captures the mouse for look.
  void captureForLook() { click({700, 300}); }

  static Vector2 centreOf(const eng::ui::Button& b) {
    return b.getComponent<eng::ui::RectTransform>()->screenRect().center();
  }
  eng::ui::Button* button(const std::string& path) {
    auto* o = world.findAny(path);
    return o ? o->getComponent<eng::ui::Button>() : nullptr;
  }
  // The first button of the panel that a click at its centre reaches. (An ad view the panel
  // asks for may lie over one of its buttons: the pause panel's MREC over Resume at 1280x720.)
  eng::ui::Button* firstButton(const char* panel) {
    std::vector<eng::ui::Button*> all;
    obj(panel)->getComponentsInChildren(all);
    auto& input = eng::ui::UiSystem::of(world).input();
    for (auto* b : all)
      if (b->acceptsInput() && input.raycast(centreOf(*b)).handler.get() == b) return b;
    return nullptr;
  }
  // A digit key of the keypad whose centre lies under none of the pause panel's own buttons, so
  // that a click there while paused meets the panel's background and nothing else.
  eng::ui::Button* keyUnderPauseBackground() {
    auto& input = eng::ui::UiSystem::of(world).input();
    for (char d = '0'; d <= '9'; ++d) {
      eng::ui::Button* key = button(std::string("HUD/Keypad/Panel/Key") + d);
      if (key && !dynamic_cast<eng::ui::Button*>(input.raycast(centreOf(*key)).handler.get())) return key;
    }
    return nullptr;
  }
  std::string topPanel() {
    auto* top = eng::ui::UiSystem::of(world).topPanel();
    return top ? top->gameObject().path() : "";
  }

  struct Pose {
    float yaw, pitch;
    Vector2 ground;
  };
  Pose pose() {
    auto& p = obj("Player")->transform();
    return {p.eulerAngles().y, obj("Player/Camera")->transform().localEulerAngles().x,
            {p.position().x, p.position().z}};
  }
  void expectStill(const Pose& before, const std::string& what) {
    const Pose now = pose();
    EXPECT_NEAR(now.yaw, before.yaw, 1e-3f) << what << ": the child turned";
    EXPECT_NEAR(now.pitch, before.pitch, 1e-3f) << what << ": the camera pitched";
    EXPECT_NEAR(now.ground.x, before.ground.x, 1e-4f) << what << ": the child walked";
    EXPECT_NEAR(now.ground.y, before.ground.y, 1e-4f) << what << ": the child walked";
  }
  // The mouse, W and both sticks for a dozen frames, then everything let go.
  void playAtIt() {
    frame({mouse(PlatformEventType::MouseMotion, {640, 360}, {60, 30}), key(PlatformEventType::KeyDown, "W"),
           stick(eng::PadAxis::LeftY, 1), stick(eng::PadAxis::RightX, 1)});
    for (int i = 0; i < 12; ++i) frame({mouse(PlatformEventType::MouseMotion, {640, 360}, {20, 10})});
    frame({key(PlatformEventType::KeyUp, "W"), stick(eng::PadAxis::LeftY, 0), stick(eng::PadAxis::RightX, 0)});
  }

  std::string typed() { return obj("HUD/Keypad/Panel/Typed")->getComponent<eng::ui::Text>()->text; }
  Tamsel::ElectricLock& lock() { return *obj("HUD/Keypad")->getComponent<Tamsel::ElectricLock>(); }
  void openKeypad() {
    lock().AssignLock_Task(1234, {});
    step(1);
  }
  // The offer's buttons come up once its description is typed.
  void openHintOffer() {
    Tamsel::RandomTask::instance->Start_RandomTask("Hint!", "Watch video <color=red>Ad</color> for a hint", {}, {},
                                                   true);
    seconds(3);
  }

  eng::NullWindow window{eng::WindowSettings{}};
  std::unique_ptr<eng::InputRouter> router;
};

struct PanelCase {
  const char* name;
  const char* panel;  // the panel's path: the topmost once it is open
  std::function<void(HousePanels&)> open;
  // Its first button; empty: the first one under the panel that takes input.
  std::function<eng::ui::Button*(HousePanels&)> first;
};
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

eng::ui::Button* overlayDialogButton(HousePanels&) {
  auto buttons = QuarnAdOverlay::instanceIn(*eng::World::current())->dialogButtons();
  return buttons.empty() ? nullptr : buttons.front();
}

// The table's openers reach the fixture through these.
class EachHousePanel : public HousePanels, public ::testing::WithParamInterface<PanelCase> {
 public:
  eng::ui::Button* byPath(const char* path) { return button(path); }
  using HousePanels::centreOf;
  using HousePanels::click;
  using HousePanels::openHintOffer;
  using HousePanels::openKeypad;
  using HousePanels::press;
  using test::Gameplay::obj;
  using test::Gameplay::seconds;
  using test::Gameplay::step;
  using test::Gameplay::world;
};

TEST_P(EachHousePanel, OwnsThePointerTheLookAndTheWalkAndTakesItsClick) {
  const PanelCase& c = GetParam();
  captureForLook();
  ASSERT_TRUE(window.mouseCaptured());
  c.open(*this);
  frame({});  // a panel that comes up inside a frame has the mouse from the next one
  frame({});
  ASSERT_EQ(topPanel(), c.panel);
  EXPECT_FALSE(window.mouseCaptured()) << "the mouse is freed with the panel";
  const Pose before = pose();
  playAtIt();
  expectStill(before, c.name);
  EXPECT_FALSE(window.mouseCaptured());
  EXPECT_TRUE(eng::InputState::of(world).pointerWanted()) << "the pointer is reported free";

  eng::ui::Button* b = c.first ? c.first(*this) : firstButton(c.panel);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->acceptsInput());
  int clicks = 0;
  b->onClick.addListener([&] { ++clicks; });
  click(centreOf(*b));
  EXPECT_EQ(clicks, 1) << "the click is the panel's first button's";
  EXPECT_FALSE(window.mouseCaptured()) << "a click on a panel does not take the mouse";
}

EachHousePanel* self(HousePanels& h) { return static_cast<EachHousePanel*>(&h); }

INSTANTIATE_TEST_SUITE_P(
    House, EachHousePanel,
    ::testing::Values(
        PanelCase{"pause", "HUD/PausePanel", [](HousePanels& h) { self(h)->press("Escape"); }, {}},
        PanelCase{"lose", "HUD/LosePanel",
                  [](HousePanels& h) {
                    self(h)->obj("HUD")->getComponent<Tamsel::UI_Manager>()->GameFail_Func();
                    self(h)->seconds(2.2);
                  }, {}},
        PanelCase{"complete", "HUD/CompletePanel",
                  [](HousePanels& h) {
                    self(h)->obj("HUD")->getComponent<Tamsel::UI_Manager>()->GameWin_Func();
                    self(h)->seconds(2.2);
                  }, {}},
        PanelCase{"keypad", "HUD/Keypad/Panel", [](HousePanels& h) { self(h)->openKeypad(); }, {}},
        PanelCase{"hint offer", "HUD/RandomTask/Panel", [](HousePanels& h) { self(h)->openHintOffer(); }, {}},
        PanelCase{"password offer over the keypad", "HUD/RandomTask/Panel",
                  [](HousePanels& h) {
                    self(h)->openKeypad();
                    self(h)->click(self(h)->centreOf(*self(h)->byPath("HUD/Keypad/Panel/Reveal")));
                    self(h)->seconds(3);
                  }, {}},
        PanelCase{"skip offer in the punishment", "HUD/RandomTask/Panel",
                  [](HousePanels& h) {
                    self(h)->obj("Managers")->getComponent<Tamsel::GameManager>()->Punishment();
                    self(h)->step(2);
                    self(h)->obj("Managers")->getComponent<Tamsel::GameManager>()->SkipPunishment();
                    self(h)->seconds(3);
                  }, {}},
        PanelCase{"ad break", "AdBreaks/Panel",
                  [](HousePanels& h) {
                    // As the break's countdown ends it.
                    self(h)->obj("AdBreaks/Panel")->setActive(true);
                  }, {}},
        PanelCase{"rate-us popup", "RateUsPopup/BG",
                  [](HousePanels& h) {
                    self(h)->obj("RateUsPopup")->getComponent<RateUsPopup>()->timerCount = 1e6f;
                  }, {}},
        PanelCase{"full-screen ad", "AdOverlay/Canvas/Fullscreen",
                  [](HousePanels&) { AdsFunctions::ShowRewarded_Ad("Get_Hints_Rwd", [] {}); },
                  [](HousePanels& h) { return QuarnAdOverlay::instanceIn(self(h)->world)->closeButton(); }},
        PanelCase{"alert dialog", "AdOverlay/Canvas/Dialog",
                  [](HousePanels& h) {
                    self(h)->world.service<eng::AlertDialog>()->show("No Internet", "Check the connection", {"OK"}, {});
                  },
                  overlayDialogButton},
        PanelCase{"review sheet", "AdOverlay/Canvas/Dialog",
                  [](HousePanels& h) {
                    auto* review = sdk::review::SimulatedReviewService::find(self(h)->world);
                    review->requestReviewFlow([review](sdk::review::ReviewError, sdk::review::ReviewTicket ticket) {
                      review->launchReviewFlow(ticket, [](sdk::review::ReviewError) {});
                    });
                    self(h)->seconds(1.3);
                  },
                  overlayDialogButton},
        PanelCase{"notification permission", "AdOverlay/Canvas/Dialog",
                  [](HousePanels& h) {
                    (void)sdk::android::AndroidBridge::of(self(h)->world)
                        .requestPermissions({sdk::android::kPostNotifications}, 0);
                  },
                  overlayDialogButton}),
    [](const ::testing::TestParamInfo<PanelCase>& i) { return test::caseName(i.param.name); });

TEST_F(HousePanels, PauseOverTheKeypadDrawsAboveItAndEscapeClosesTheTopmostFirst) {
  openKeypad();
  captureForLook();
  EXPECT_FALSE(window.mouseCaptured()) << "a click beside the keypad stays the keypad's";
  press("Escape");
  EXPECT_FALSE(active("HUD/Keypad/Panel")) << "Escape closes the keypad, the topmost panel";
  EXPECT_FALSE(active("HUD/PausePanel"));

  openKeypad();
  const std::string before = typed();
  click(centreOf(*button("HUD/General/PauseBtn")));
  ASSERT_EQ(topPanel(), "HUD/PausePanel") << "pause opens above the keypad";
  EXPECT_EQ(world.time().timeScale, 0);
  // The keypad's keys under the pause panel take neither clicks nor keys.
  eng::ui::Button* hidden = keyUnderPauseBackground();
  ASSERT_NE(hidden, nullptr) << "a key the pause panel covers with its background";
  click(centreOf(*hidden));
  press("5");
  EXPECT_EQ(typed(), before) << "no digit typed while paused";
  press("Escape");
  EXPECT_FALSE(active("HUD/PausePanel")) << "Escape closes pause first";
  EXPECT_EQ(world.time().timeScale, 1);
  ASSERT_TRUE(active("HUD/Keypad/Panel"));
  click(centreOf(*button("HUD/Keypad/Panel/Key5")));
  EXPECT_NE(typed(), before) << "the keypad takes its click again";
  press("Escape");
  EXPECT_FALSE(active("HUD/Keypad/Panel")) << "then the keypad, through its cross";
  press("Escape");
  EXPECT_TRUE(active("HUD/PausePanel")) << "with no panel up Escape pauses";
}

TEST_F(HousePanels, AnAdBreakOverTheHintOfferKeepsTheKeysAndTheClicks) {
  openHintOffer();
  obj("AdBreaks/Panel")->setActive(true);
  step(1);
  ASSERT_EQ(topPanel(), "AdBreaks/Panel");
  const Pose before = pose();
  playAtIt();
  expectStill(before, "the ad break over the offer");
  press("Escape");
  EXPECT_TRUE(active("HUD/RandomTask/Panel")) << "the offer under the break keeps its close";
  EXPECT_TRUE(active("AdBreaks/Panel")) << "the break has no close";
  int ok = 0;
  button("AdBreaks/Panel/OK")->onClick.addListener([&] { ++ok; });
  click(centreOf(*button("AdBreaks/Panel/OK")));
  EXPECT_EQ(ok, 1);
}

TEST_F(HousePanels, ACatchClosesTheKeypadAndTheOfferBeforeThePunishment) {
  openKeypad();
  openHintOffer();
  obj("Managers")->getComponent<Tamsel::GameManager>()->Punishment();
  EXPECT_FALSE(active("HUD/Keypad/Panel"));
  EXPECT_FALSE(active("HUD/RandomTask/Panel"));
  step(2);
  EXPECT_EQ(topPanel(), "") << "nothing is left over the punishment but its own ad";
  EXPECT_TRUE(obj("Managers")->getComponent<Tamsel::GameManager>()->isCleaning);
}

// The gamepad's focus reaches the topmost panel wherever it is drawn: the HUD's keypad, the
// ad package's system dialog; the first press of the south button shows the focus, the next
// presses the focused button.
TEST_F(HousePanels, TheGamepadsFocusReachesTheTopmostPanel) {
  // The focus the south button shows, on a button of `panel`; the next press presses it.
  auto pressFocused = [&](eng::ui::MenuNavigator& nav, const std::string& panel) {
    pad(eng::PadButton::A);
    auto* b = dynamic_cast<eng::ui::Button*>(nav.focused());
    if (!b) return ::testing::AssertionFailure() << "no button has the focus";
    if (b->gameObject().path().rfind(panel + "/", 0) != 0)
      return ::testing::AssertionFailure() << "the focus is on " << b->gameObject().path();
    int clicks = 0;
    b->onClick.addListener([&] { ++clicks; });
    pad(eng::PadButton::A);
    if (clicks != 1) return ::testing::AssertionFailure() << b->gameObject().path() << " was not pressed";
    return ::testing::AssertionSuccess();
  };
  auto& hud = *obj("HUD")->getComponent<eng::ui::MenuNavigator>();
  openKeypad();
  EXPECT_TRUE(pressFocused(hud, "HUD/Keypad/Panel"));
  openKeypad();
  pad(eng::PadButton::B);
  EXPECT_FALSE(active("HUD/Keypad/Panel")) << "back closes the keypad";

  auto* alerts = sdk::dialogs::SimulatedAlertDialog::find(world);
  alerts->show("No Internet", "Check the connection", {"Retry", "Quit"}, {});
  frame({});
  EXPECT_EQ(hud.candidates().size(), 0u) << "the dialog over the HUD has the focus to itself";
  auto& overlay = *obj("AdOverlay/Canvas")->getComponent<eng::ui::MenuNavigator>();
  EXPECT_TRUE(pressFocused(overlay, "AdOverlay/Canvas/Dialog"));
  EXPECT_EQ(alerts->openCount(), 0) << "the dialog was answered";
}

}  // namespace
