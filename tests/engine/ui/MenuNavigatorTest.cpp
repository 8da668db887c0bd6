// Menu focus without a touch screen: moves between reachable widgets by direction, skips what
// a panel covers, presses the focused one on confirm, drags a slider, and lays the mark over
// the focused widget. Also the left-handed mirror of an on-screen control.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/PlayerControls.h"
#include "engine/ui/Button.h"
#include "engine/ui/HandedLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/MenuNavigator.h"
#include "engine/ui/OnScreenControls.h"
#include "engine/ui/Slider.h"
#include "UiFixture.h"

namespace {

// A page of four buttons and a slider on a 1000 x 1000 screen. Clicks are collected as names in
// one string, so a test sees which button was pressed as well as how often.
class Navigator : public test::UiFixture {
 protected:
  Navigator() {
    root = canvas();
    nav = root->addComponent<eng::ui::MenuNavigator>();
    // Three buttons in a row, a fourth below the middle one, a slider below that.
    left = button("Left", {100, 600, 100, 60});
    middle = button("Middle", {400, 600, 100, 60});
    right = button("Right", {700, 600, 100, 60});
    below = button("Below", {400, 300, 100, 60});
    auto* s = box(root, "Slider", {400, 100, 200, 40});
    s->addComponent<eng::ui::Image>();
    slider = s->addComponent<eng::ui::Slider>();
    mark = box(root, "Mark", {0, 0, 10, 10});
    // The mark lies over the focused widget. If it took raycasts it could cover that widget and
    // make it count as unreachable.
    mark->addComponent<eng::ui::Image>()->raycastTarget = false;
    nav->focusMark = eng::Ref<eng::GameObject>(mark);
    // One frame runs before the test body, so the navigator has already updated once with no key
    // pressed.
    step();
  }
  eng::ui::Button* button(const std::string& name, eng::ui::Rect r) {
    auto* g = box(root, name, r);
    g->addComponent<eng::ui::Image>();
    auto* b = g->addComponent<eng::ui::Button>();
    b->onClick.addListener([this, name] { clicks += name + " "; });
    return b;
  }
  // The frame after the release lets the next press of the same key count as new.
  void press(const char* key) {
    auto& in = eng::InputState::of(world);
    in.pressKey(key);
    step();
    in.releaseKey(key);
    step();
  }
  void step() { world.runFrames(1, 0.02); }

  eng::GameObject* root = nullptr;
  eng::GameObject* mark = nullptr;
  eng::ui::MenuNavigator* nav = nullptr;
  eng::ui::Button *left = nullptr, *middle = nullptr, *right = nullptr, *below = nullptr;
  eng::ui::Slider* slider = nullptr;
  std::string clicks;
};

// One walk over the page. Each press starts from the focus the previous one left, so steps can't
// be reordered. Keyboard and pad names are mixed to show that both drive the same moves.
TEST_F(Navigator, TheFirstPressShowsTheFocusThenDirectionsMoveIt) {
  EXPECT_EQ(nav->focused(), nullptr);
  EXPECT_FALSE(mark->activeSelf()) << "no mark before any key";
  press("Action");
  EXPECT_EQ(nav->focused(), left) << "top-left first";
  EXPECT_EQ(clicks, "") << "the first press only shows the focus";
  press("Right");
  EXPECT_EQ(nav->focused(), middle);
  press("Pad Right");
  EXPECT_EQ(nav->focused(), right);
  press("Right");
  EXPECT_EQ(nav->focused(), right) << "nothing further right";
  press("Down");
  EXPECT_EQ(nav->focused(), below) << "the nearest one down, though not straight below";
  press("Up");
  EXPECT_EQ(nav->focused(), middle);
  press("Return");
  EXPECT_EQ(clicks, "Middle ");
  ASSERT_TRUE(mark->activeSelf());
  // The middle button is {400, 600, 100, 60}. Padding of 8 on each side moves the corner to 392,
  // 592 and adds 16 to both sizes.
  EXPECT_TRUE(test::rectNear(rt(mark).canvasRect(), {392, 592, 116, 76})) << "over the widget, with padding";
}

// The stick is held in one direction throughout, so the second move can come only from the repeat.
// It must come later than 0.2 s after the first move and within the next 0.22 s.
TEST_F(Navigator, AHeldStickRepeatsAfterADelay) {
  nav->focus(left);
  auto& in = eng::InputState::of(world);
  in.move = {1, 0};
  step();
  EXPECT_EQ(nav->focused(), middle) << "a fresh push moves at once";
  world.runFrames(10, 0.02);
  EXPECT_EQ(nav->focused(), middle) << "0.2 s: not yet";
  // `right` is the end of the row, so a further repeat in these frames would not change the
  // result.
  world.runFrames(11, 0.02);
  EXPECT_EQ(nav->focused(), right);
  in.move = {};
  step();
}

// The panel spans y 500 to 700 and so hides the row at 600 to 660, while the lower button and the
// slider stay clear of it.
TEST_F(Navigator, APanelOverThePageKeepsTheFocus) {
  nav->focus(left);
  auto* panel = box(root, "Panel", {0, 500, 1000, 200});
  panel->addComponent<eng::ui::Image>();
  // Placed in the panel's units, so on the canvas it sits at {450, 550}. It lies over its own
  // parent's image, which must not count as covering it.
  auto* ok = box(panel, "Ok", {450, 50, 100, 60})->addComponent<eng::ui::Button>();
  step();
  auto options = nav->candidates();
  EXPECT_EQ(std::count(options.begin(), options.end(), left), 0) << "covered by the panel";
  EXPECT_EQ(std::count(options.begin(), options.end(), ok), 1);
  // The new focus may be any reachable widget. The test fixes only that it is no longer the
  // covered one.
  press("Down");
  EXPECT_NE(nav->focused(), left) << "a covered focus is dropped for a reachable one";
}

// On a slider, left and right change the value instead of moving the focus, while up and down
// still move it. One press is a tenth of the range: 2 / 10 = 0.2.
TEST_F(Navigator, LeftAndRightMoveAFocusedSlider) {
  slider->minValue = 0;
  slider->maxValue = 2;
  nav->focus(slider);
  press("Right");
  EXPECT_FLOAT_EQ(slider->value(), 0.2f);
  press("Left");
  // The value is already back at 0 here, so this press checks that it stops at minValue.
  press("Left");
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  press("Up");
  EXPECT_EQ(nav->focused(), below);
}

class Handed : public test::UiFixture {};

TEST_F(Handed, ALeftHandedPlayerFindsTheStickMirroredAndGetsItBackOnSwitchingBack) {
  auto* root = canvas();
  auto* g = world.createObject("Stick", root);
  auto* r = g->addComponent<eng::ui::RectTransform>();
  // Anchored to the lower-left corner. With the default centre pivot, 190 less half of 260 puts
  // the rect's corner at 60, 60.
  r->anchorMin = r->anchorMax = {0, 0};
  r->anchoredPosition = {190, 190};
  r->sizeDelta = {260, 260};
  g->addComponent<eng::ui::Image>();
  g->addComponent<eng::ui::MoveStick>();
  g->addComponent<eng::ui::HandedLayout>();
  world.runFrames(1, 0.02);
  EXPECT_TRUE(test::rectNear(r->screenRect(), {60, 60, 260, 260}));

  auto& controls = eng::PlayerControls::of(world);
  controls.leftHanded = true;
  // The flag is set first, then changed() is called, and one frame runs before the rect is read.
  controls.changed();
  world.runFrames(1, 0.02);
  // The gap of 60 moves to the right edge: 1000 - 60 - 260 = 680. The height on the screen stays
  // the same.
  EXPECT_TRUE(test::rectNear(r->screenRect(), {680, 60, 260, 260})) << "the lower right";
  auto& in = eng::InputState::of(world);
  // 810, 190 is the centre of the mirrored stick (680 + 130, 60 + 130), so the move by 100 is a
  // push straight up.
  input().pointerDown(1, {810, 190});
  input().pointerMove(1, {810, 290});
  EXPECT_GT(in.move.y, 0.5f) << "a drag at the mirrored place works the stick";
  // Lifted before the layout is switched back, so that no touch is still holding the stick when it
  // moves.
  input().pointerUp(1, {810, 290});

  controls.leftHanded = false;
  controls.changed();
  world.runFrames(1, 0.02);
  EXPECT_TRUE(test::rectNear(r->screenRect(), {60, 60, 260, 260}));
}

}  // namespace
