// InputRouter: platform events into InputState and UiInput, with the player's control
// settings from Prefs.
#include "engine/platform/InputRouter.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/NullPlatform.h"
#include "engine/player/FirstPersonController.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/OnScreenControls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WantsPointer.h"

namespace {

using eng::PlatformEvent;
using eng::PlatformEventType;
using eng::Vector2;

PlatformEvent key(PlatformEventType t, const char* name) {
  PlatformEvent e;
  e.type = t;
  e.key = name;
  return e;
}
PlatformEvent down(const char* k) { return key(PlatformEventType::KeyDown, k); }
PlatformEvent up(const char* k) { return key(PlatformEventType::KeyUp, k); }
// The default point is the centre of the fixture's 1000 by 1000 screen. It meets nothing in a test
// without UI, and lands on the middle button in the tests that build a PanelScene.
PlatformEvent mouse(PlatformEventType t, Vector2 at = {500, 500}, Vector2 delta = {}) {
  PlatformEvent e;
  e.type = t;
  e.position = at;
  e.delta = delta;
  return e;
}
PlatformEvent pad(eng::PadButton b, bool down) {
  PlatformEvent e;
  e.type = down ? PlatformEventType::PadButtonDown : PlatformEventType::PadButtonUp;
  e.padButton = b;
  return e;
}
PlatformEvent axis(eng::PadAxis a, float v) {
  PlatformEvent e;
  e.type = PlatformEventType::PadAxis;
  e.axis = a;
  e.value = v;
  return e;
}

// Puts a router between hand-made events and a real world. Events go in through feed(), and
// results are read from InputState, the null window's capture flag and the UI's click counters.
// World frames are not run by feed(); a test that needs one calls world.runFrames itself.
class Router : public ::testing::Test {
 protected:
  explicit Router(bool withView = true) {
    // Swaps in an empty store in memory and keeps the one it replaces, which the destructor puts
    // back. Settings written by one test therefore don't reach the next.
    previous_ = eng::Prefs::install(eng::makeMemoryStore());
    // A side of 1000 pixels makes anchors easy to read as pixels: 0.35 is 350.
    eng::ui::UiSystem::of(world).setScreen({1000, 1000, {}, 1});
    // The 3D view that mouse capture is for: a first-person controller looking around.
    if (withView) {
      world.createObject("Player")->addComponent<eng::FirstPersonController>();
      world.runFrames(1, 0.02);
    }
  }
  ~Router() override { eng::Prefs::install(std::move(previous_)); }

  eng::InputRouter& router() {
    // Built on first use, so Prefs written at the top of a test are in place before the router
    // exists.
    if (!router_) router_ = std::make_unique<eng::InputRouter>(world, &window);
    return *router_;
  }
  eng::InputState& state() { return eng::InputState::of(world); }
  // Handles the events in order, then updates once, as for a single frame. dt matters to the
  // sticks, whose look is a rate; mouse look goes by the distance moved.
  void feed(std::initializer_list<PlatformEvent> events, float dt = 0.02f) {
    for (const auto& e : events) router().handle(e);
    router().update(dt);
  }

  eng::World world;
  eng::NullWindow window{eng::WindowSettings{}};

 private:
  std::unique_ptr<eng::KeyValueStore> previous_;
  std::unique_ptr<eng::InputRouter> router_;
};

TEST_F(Router, KeysMoveAndSprint) {
  struct Case {
    std::vector<const char*> held;
    Vector2 move;
    bool sprint;
  };
  // One over the square root of two. W and D together give (1, 1), which is scaled back to length
  // 1 so that a diagonal is no faster than a straight line. W and S cancel out to zero.
  const float d = 0.70710678f;
  const Case cases[] = {
      {{"W"}, {0, 1}, false},        {{"S"}, {0, -1}, false},         {{"A"}, {-1, 0}, false},
      {{"D", "Left Shift"}, {1, 0}, true}, {{"W", "D"}, {d, d}, false}, {{"Up", "Left"}, {-d, d}, false},
      {{"W", "S"}, {0, 0}, false},   {{"Right Shift"}, {0, 0}, true},
  };
  for (const auto& c : cases) {
    for (auto* k : c.held) router().handle(down(k));
    router().update(0.02f);
    EXPECT_NEAR(state().move.x, c.move.x, 1e-5f) << c.held[0];
    EXPECT_NEAR(state().move.y, c.move.y, 1e-5f) << c.held[0];
    EXPECT_EQ(state().sprint, c.sprint) << c.held[0];
    EXPECT_TRUE(state().key(c.held[0])) << "the key itself is held by name";
    // All the cases share one router, so a key left held here would leak into the next case. The
    // update after it is what writes the zero movement.
    router().releaseAll();
    router().update(0.02f);
    EXPECT_EQ(state().move, Vector2{});
    EXPECT_FALSE(state().key(c.held[0]));
  }
}

// The keyboard writes move when its own direction changes, not on every update. Otherwise an
// untouched keyboard would overwrite the stick with zero each frame. Letting go of W is such a
// change, so it writes zero and does not bring the stick's value back.
TEST_F(Router, AnIdleKeyboardLeavesAnOnScreenStickAlone) {
  feed({});
  state().move = {0.3f, 0.8f};  // an on-screen stick wrote it
  feed({});
  EXPECT_EQ(state().move, (Vector2{0.3f, 0.8f}));
  feed({down("W")});
  EXPECT_EQ(state().move, (Vector2{0, 1})) << "a keyboard change is written";
  feed({up("W")});
  EXPECT_EQ(state().move, Vector2{});
}

TEST_F(Router, AClickOnNothingCapturesTheMouseForLookAndEscapeReleasesIt) {
  feed({mouse(PlatformEventType::MouseMotion, {500, 500}, {10, 5})});
  EXPECT_EQ(state().look, Vector2{}) << "no look before the mouse is captured";
  feed({mouse(PlatformEventType::MouseDown), mouse(PlatformEventType::MouseUp)});
  ASSERT_TRUE(window.mouseCaptured());
  feed({mouse(PlatformEventType::MouseMotion, {500, 500}, {10, 5})});
  // Captured motion is scaled by 0.12 per pixel: 10 pixels across give 1.2 and 5 give 0.6.
  EXPECT_NEAR(state().look.x, 10 * 0.12f, 1e-5f);
  EXPECT_NEAR(state().look.y, 5 * 0.12f, 1e-5f);
  feed({mouse(PlatformEventType::MouseDown)});
  EXPECT_TRUE(state().key(eng::InputState::kAction)) << "a captured click is the action";
  // One Escape has two effects, freeing the mouse and pressing pause. The action ends with the
  // MouseUp before it.
  feed({mouse(PlatformEventType::MouseUp), down("Escape")});
  EXPECT_FALSE(window.mouseCaptured());
  EXPECT_FALSE(state().key(eng::InputState::kAction));
  EXPECT_TRUE(state().keyDown(eng::InputState::kPause)) << "the Escape that releases the mouse also pauses";
}

// Three sources feed one action: the E key, the captured left button and the pad's A. It goes down
// with the first of them and comes up with the last, so letting go of one while another is held
// must not report a release.
TEST_F(Router, EACapturedClickAndThePadsSouthButtonAreOneAction) {
  const char* action = eng::InputState::kAction;
  feed({mouse(PlatformEventType::MouseDown)});
  ASSERT_TRUE(window.mouseCaptured()) << "the first click only captures";
  EXPECT_FALSE(state().key(action));
  world.runFrames(1, 0.02);
  feed({down("E"), mouse(PlatformEventType::MouseDown), pad(eng::PadButton::A, true)});
  EXPECT_TRUE(state().keyDown(action));
  EXPECT_TRUE(state().key("Pad South")) << "the button is held by name";
  // Two of the three are let go. The pad's button still holds the action, so there is no keyUp
  // yet.
  feed({up("E"), mouse(PlatformEventType::MouseUp)});
  EXPECT_TRUE(state().key(action)) << "held while any of its keys is";
  EXPECT_FALSE(state().keyUp(action));
  feed({pad(eng::PadButton::A, false)});
  EXPECT_FALSE(state().key(action));
  EXPECT_TRUE(state().keyUp(action));
  world.runFrames(1, 0.02);
  // Order matters within this feed: Escape frees the mouse first, so the MouseDown after it is
  // once more a click that captures, and the action stays up.
  feed({mouse(PlatformEventType::MouseUp), down("Escape"), mouse(PlatformEventType::MouseDown, {10, 10})});
  EXPECT_FALSE(state().key(action)) << "the click that captures is not the action";
}

TEST_F(Router, PadButtonsArePressedByNameAndTheLeftStickClickSprints) {
  feed({pad(eng::PadButton::Start, true), pad(eng::PadButton::RightShoulder, true), pad(eng::PadButton::LeftStick, true)});
  EXPECT_TRUE(state().key(eng::InputState::kPause));
  EXPECT_TRUE(state().key("Pad Right Shoulder"));
  EXPECT_TRUE(state().sprint);
  // An unplugged pad sends no button-up events, so its removal has to release whatever it held.
  // Without that, sprint and the shoulder button would stay down for good.
  PlatformEvent removed;
  removed.type = PlatformEventType::PadRemoved;
  feed({removed});
  EXPECT_FALSE(state().key("Pad Start"));
  EXPECT_FALSE(state().key("Pad Right Shoulder"));
  EXPECT_FALSE(state().sprint);
}

// The touch controls lie under the whole 3D view: a click there captures the mouse for look,
// wherever it lands; a click on a HUD button is the button's.
TEST_F(Router, AClickOnTheLookPadOrStickCapturesTheMouseAndOneOnAButtonDoesNot) {
  auto* canvas = world.createObject("Controls");
  canvas->addComponent<eng::ui::Canvas>()->scaleMode = eng::ui::CanvasScaleMode::ConstantPixelSize;
  canvas->addComponent<eng::ui::RectTransform>();
  // Places an area by its anchors alone: with a zero sizeDelta the rectangle is exactly the given
  // share of the screen. The image is fully transparent yet still takes clicks, as the button's
  // count shows.
  auto area = [&](const char* name, Vector2 anchorMin, Vector2 anchorMax) {
    auto* g = world.createObject(name, canvas);
    auto* rt = g->addComponent<eng::ui::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = {};
    g->addComponent<eng::ui::Image>()->color = {0, 0, 0, 0};
    return g;
  };
  area("LookArea", {0.35f, 0}, {1, 1})->addComponent<eng::ui::LookPad>();
  area("Stick", {0, 0}, {0.3f, 0.3f})->addComponent<eng::ui::MoveStick>();
  int clicks = 0;
  // Covers pixels 800 to 900 across and 100 to 200 up, which is inside the look pad's area from
  // 350 on. The click at (850, 150) is over both and must go to the button alone.
  area("Use", {0.8f, 0.1f}, {0.9f, 0.2f})->addComponent<eng::ui::Button>()->onClick.addListener([&] { ++clicks; });

  const struct {
    const char* where;
    Vector2 at;
    bool captures;
  } cases[] = {{"the right half, on the look pad", {800, 600}, true},
               {"the stick", {150, 150}, true},
               {"the HUD button", {850, 150}, false}};
  for (const auto& c : cases) {
    feed({mouse(PlatformEventType::MouseDown, c.at), mouse(PlatformEventType::MouseUp, c.at)});
    EXPECT_EQ(window.mouseCaptured(), c.captures) << c.where;
    // Frees the mouse for the next case. A click made while it is still captured would be the
    // action and never reach the hit test.
    if (window.mouseCaptured()) feed({down("Escape"), up("Escape")});
  }
  EXPECT_EQ(clicks, 1);
}

TEST_F(Router, AScreenThatWantsThePointerFreesTheCapturedMouse) {
  feed({mouse(PlatformEventType::MouseDown), mouse(PlatformEventType::MouseUp)});
  ASSERT_TRUE(window.mouseCaptured());
  // The request lasts one frame. Made before runFrames, it holds for the feed that follows;
  // another frame run without asking again lets it lapse, which is how the screen goes away below.
  auto askedThisFrame = [&] {
    state().wantPointer();
    world.runFrames(1, 0.02);
  };
  askedThisFrame();
  feed({});
  EXPECT_FALSE(window.mouseCaptured()) << "released for the screen on top";
  askedThisFrame();
  feed({mouse(PlatformEventType::MouseDown), mouse(PlatformEventType::MouseUp)});
  EXPECT_FALSE(window.mouseCaptured()) << "a click goes to the UI while the screen is up";
  world.runFrames(1, 0.02);  // the screen is gone
  feed({mouse(PlatformEventType::MouseDown), mouse(PlatformEventType::MouseUp)});
  EXPECT_TRUE(window.mouseCaptured());
}

// A screen-space canvas of screen pixels, and a full-screen panel on it (hidden) that covers
// play, with one button in its middle.
struct PanelScene {
  // On the 1000 pixel screen the button covers 400 to 600 both ways. A click at the default (500,
  // 500) therefore hits it, while one at (100, 100) hits only the panel around it.
  explicit PanelScene(eng::World& w) {
    canvas = w.createObject("Ui");
    canvas->addComponent<eng::ui::Canvas>()->scaleMode = eng::ui::CanvasScaleMode::ConstantPixelSize;
    canvas->addComponent<eng::ui::RectTransform>();
    panel = w.createObject("Panel", canvas);
    panel->addComponent<eng::ui::RectTransform>()->stretch();
    panel->addComponent<eng::ui::Image>();
    panel->addComponent<eng::ui::WantsPointer>();
    auto* b = w.createObject("Ok", panel);
    auto* rt = b->addComponent<eng::ui::RectTransform>();
    rt->anchorMin = {0.4f, 0.4f};
    rt->anchorMax = {0.6f, 0.6f};
    rt->sizeDelta = {};
    b->addComponent<eng::ui::Image>();
    // The listener keeps a pointer to this object, so a PanelScene must stay where it was built
    // and must not be copied or moved while its button can be clicked.
    b->addComponent<eng::ui::Button>()->onClick.addListener([this] { ++clicks; });
    panel->setActive(false);
  }
  eng::GameObject* canvas = nullptr;
  eng::GameObject* panel = nullptr;
  int clicks = 0;
};

TEST_F(Router, APanelThatCoversPlayFreesTheMouseAtOnceAndTakesNoLook) {
  PanelScene ui(world);
  feed({mouse(PlatformEventType::MouseDown, {100, 100}), mouse(PlatformEventType::MouseUp, {100, 100})});
  ASSERT_TRUE(window.mouseCaptured());
  // No world frame runs between this and the next feed. The router has to notice the panel while
  // handling the event itself, not one frame later.
  ui.panel->setActive(true);  // opened by a key or a task, between two events
  feed({mouse(PlatformEventType::MouseMotion, {500, 500}, {40, 20}), axis(eng::PadAxis::RightX, 1)});
  EXPECT_FALSE(window.mouseCaptured()) << "the panel takes the mouse with the first event";
  EXPECT_EQ(state().look, Vector2{}) << "neither the mouse nor the right stick looks";
  // The stick is centred first, so its deflection can't turn into look later on. The click then
  // goes to the UI because the mouse was freed in the feed before.
  feed({axis(eng::PadAxis::RightX, 0), mouse(PlatformEventType::MouseDown), mouse(PlatformEventType::MouseUp)});
  EXPECT_EQ(ui.clicks, 1) << "the click is the panel's";
  feed({mouse(PlatformEventType::MouseDown, {100, 100}), mouse(PlatformEventType::MouseUp, {100, 100})});
  EXPECT_FALSE(window.mouseCaptured()) << "a click beside the button stays the panel's";
  ui.panel->setActive(false);
  // Closing the panel permits a capture but does not cause one: the empty feed leaves the mouse
  // free, and it takes a new click to capture it.
  world.runFrames(1, 0.02);
  feed({});
  EXPECT_FALSE(window.mouseCaptured()) << "the mouse is not taken back by itself";
  feed({mouse(PlatformEventType::MouseDown, {100, 100}), mouse(PlatformEventType::MouseUp, {100, 100})});
  EXPECT_TRUE(window.mouseCaptured()) << "the next click in the 3D view takes it";
}

// A splash or a menu: nothing looks around, so nothing may take the mouse.
class RouterWithoutView : public Router {
 protected:
  // Leaves out the first-person controller, so a click on empty space has no view to capture the
  // mouse for.
  RouterWithoutView() : Router(false) {}
};

// The first start: the notification dialog over the splash, answered with a click; a click
// on the splash's bare background after it; then the privacy panel's button. That stray
// click used to capture the mouse for look in a scene with nothing to look at, and from then
// on every click was the captured left button: no click reached a panel, though the keys did.
TEST_F(RouterWithoutView, AClickOnBareBackgroundAfterADialogLeavesTheNextClickToTheUi) {
  PanelScene ui(world);
  ui.panel->setActive(true);
  world.runFrames(1, 0.02);
  feed({mouse(PlatformEventType::MouseDown), mouse(PlatformEventType::MouseUp)});
  EXPECT_EQ(ui.clicks, 1) << "the dialog's button";
  ui.panel->setActive(false);  // answered
  world.runFrames(3, 0.02);
  feed({mouse(PlatformEventType::MouseDown, {100, 100}), mouse(PlatformEventType::MouseUp, {100, 100})});
  EXPECT_FALSE(window.mouseCaptured()) << "no view to look around in";
  // The menu's privacy panel: a plain page of the menu, not a panel over play.
  auto* agree = world.createObject("Agree", ui.canvas);
  // Insets of 400 on every side leave the square from 400 to 600, under the default click point.
  // This page has no WantsPointer, so it gets its click only if the stray one before it did not
  // capture the mouse.
  agree->addComponent<eng::ui::RectTransform>()->stretch(400, 400, 400, 400);
  agree->addComponent<eng::ui::Image>();
  int agreed = 0;
  agree->addComponent<eng::ui::Button>()->onClick.addListener([&] { ++agreed; });
  world.runFrames(1, 0.02);
  feed({mouse(PlatformEventType::MouseDown), mouse(PlatformEventType::MouseUp)});
  EXPECT_EQ(agreed, 1) << "the panel's button gets the click";
}

TEST_F(Router, LookFollowsTheSensitivityAndInvertYKeptInPrefs) {
  // Written before the first feed builds the router. With them, 10 pixels give 10 * 0.12 * 2 = 2.4
  // across and, inverted and halved, -0.6 up and down.
  eng::Prefs::SetFloat(eng::ControlSettings::kLookSensitivityX, 2);
  eng::Prefs::SetFloat(eng::ControlSettings::kLookSensitivityY, 0.5f);
  eng::Prefs::SetInt(eng::ControlSettings::kInvertY, 1);
  feed({mouse(PlatformEventType::MouseDown), mouse(PlatformEventType::MouseUp)});
  // Cleared after the capturing click, so that the figures below come from the one motion that
  // follows.
  state().look = {};
  feed({mouse(PlatformEventType::MouseMotion, {}, {10, 10})});
  EXPECT_NEAR(state().look.x, 10 * 0.12f * 2, 1e-5f);
  EXPECT_NEAR(state().look.y, -10 * 0.12f * 0.5f, 1e-5f);
}

// A deflection of 0.1 is inside the dead zone and counts as nothing. Stick look is a rate
// multiplied by dt: full deflection for half a second gives 150 * 0.5 = 75 degrees.
TEST_F(Router, GamepadSticksMoveAndLookPastTheDeadZoneAndSwapWhenLeftHanded) {
  feed({axis(eng::PadAxis::LeftY, 0.1f), axis(eng::PadAxis::RightX, 0.1f)}, 0.5f);
  EXPECT_EQ(state().move, Vector2{}) << "inside the dead zone";
  EXPECT_EQ(state().look, Vector2{});
  feed({axis(eng::PadAxis::LeftY, 1), axis(eng::PadAxis::RightX, 1)}, 0.5f);
  EXPECT_NEAR(state().move.y, 1, 1e-5f);
  EXPECT_NEAR(state().look.x, 150 * 0.5f, 1e-3f) << "full deflection turns 150 degrees a second";

  eng::ControlSettings c = router().controls();
  c.leftHanded = true;
  // The new controls apply to a router that is already running. The feed below brings no axis
  // events: both sticks still count as fully pushed from the last one, and only their roles
  // change.
  router().setControls(c);
  state().look = {};
  feed({}, 0.5f);
  EXPECT_NEAR(state().move.x, 1, 1e-5f) << "the right stick moves";
  EXPECT_NEAR(state().look.y, 150 * 0.5f, 1e-3f) << "the left stick looks";
}

// A key press and the text it produces are separate events. The field takes its letters from
// TextInput, so the W key adds none: "wd" less one Backspace leaves "w". While the field has the
// focus, the key neither moves the player nor counts as held.
TEST_F(Router, TypingGoesToTheFocusedFieldNotToMovement) {
  auto* field = world.createObject("Name")->addComponent<eng::ui::InputField>();
  eng::ui::UiSystem::of(world).input().setFocus(field);
  PlatformEvent text;
  text.type = PlatformEventType::TextInput;
  text.text = "wd";
  feed({down("W"), text, down("Backspace")});
  EXPECT_EQ(field->text(), "w");
  EXPECT_EQ(state().move, Vector2{});
  EXPECT_FALSE(state().key("W"));
  EXPECT_TRUE(window.textInput()) << "text input (a phone's keyboard) is on while the field has the focus";
  // Return gives up the focus at once, so the W after it in the same feed is already movement.
  feed({down("Return"), down("W")});
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(window.textInput());
  EXPECT_NEAR(state().move.y, 1, 1e-5f);
}

}  // namespace
