/*
 * Builds small canvases in a test world, sends taps and single pointer events through the UI
 * input, and checks which widget answers. The Taps fixture makes buttons that count their clicks
 * into an int owned by the test, while a probe component writes down the pointer calls it
 * receives. Overlap runs one two-button scene through a table of changes, and the other tests
 * build their own layouts. Rects are x, y, width and height, so {100, 100, 200, 200} spans 100 to
 * 300 both ways.
 */
#include "engine/ui/UiInput.h"

#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using eng::GameObject;
using eng::Vector2;
using eng::ui::Button;
using eng::ui::Image;
using eng::ui::Rect;

// Records the pointer calls it gets, as a look area or a move stick would use them.
class DragProbe : public eng::Component, public eng::ui::IPointerHandler {
 public:
  // Calls in order of arrival, as text such as "down 100,100", so one comparison checks order,
  // kind and numbers together.
  std::vector<std::string> calls;
  void onPointerDown(const eng::ui::PointerEvent& e) override { calls.push_back(fmt("down", e.position)); }
  // Stores the delta, not the position: a move from 100,100 to 150,120 is recorded as "drag
  // 50,20".
  void onDrag(const eng::ui::PointerEvent& e) override { calls.push_back(fmt("drag", e.delta)); }
  void onPointerUp(const eng::ui::PointerEvent& e) override { calls.push_back(fmt("up", e.position)); }
  void onPointerClick(const eng::ui::PointerEvent&) override { calls.push_back("click"); }

 private:
  // The casts drop any fraction, which keeps the expected strings free of decimals.
  static std::string fmt(const char* what, Vector2 v) {
    return std::string(what) + " " + std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y));
  }
};

class Taps : public test::UiFixture {
 protected:
  Taps() { eng::TypeRegistry::instance().add<DragProbe>("DragProbe"); }

  // The listener keeps the raw pointer, so the int behind clicks must outlive the last tap on this
  // button.
  Button* button(GameObject* parent, const std::string& name, Rect r, int* clicks) {
    auto* b = box(parent, name, r)->addComponent<Button>();
    b->onClick.addListener([clicks] { ++*clicks; });
    return b;
  }
};

// Two buttons over the same spot: Bottom first, then Top inside a Panel drawn after it.
struct OverlapCase {
  const char* what;
  // Applied after both buttons exist and before the tap, so a case can alter the finished scene.
  std::function<void(GameObject& top, GameObject& panel)> change;
  // Clicks expected from the single tap; 0 and 0 means something took the tap without clicking.
  int topClicks, bottomClicks;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OverlapCase; without it a failing case would be printed as raw bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.what; }

class Overlap : public Taps, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(Overlap, TheTopmostLiveTargetGetsTheTap) {
  auto& c = GetParam();
  auto* root = canvas();
  int bottom = 0, top = 0;
  button(root, "Bottom", {100, 100, 200, 200}, &bottom);
  auto* panel = world.createObject("Panel", root);
  // The panel fills the canvas, so Top's rect is laid out in the same space as Bottom's.
  panel->addComponent<eng::ui::RectTransform>()->stretch();
  auto* t = button(panel, "Top", {150, 150, 200, 200}, &top);
  c.change(t->gameObject(), *panel);
  // Bottom spans 100 to 300 and Top 150 to 350, so 200,200 lies in both until a case changes that.
  input().tap({200, 200});
  EXPECT_EQ(top, c.topClicks) << c.what;
  EXPECT_EQ(bottom, c.bottomClicks) << c.what;
}

// Each case gets a fresh fixture and world, so a change made by one does not reach the next.
INSTANTIATE_TEST_SUITE_P(
    Cases, Overlap,
    ::testing::Values(
        OverlapCase{"later in the hierarchy draws on top", [](GameObject&, GameObject&) {}, 1, 0},
        OverlapCase{"an inactive button is not hit and does not block",
                    [](GameObject& top, GameObject&) { top.setActive(false); }, 0, 1},
        OverlapCase{"nor is one under an inactive parent",
                    [](GameObject&, GameObject& p) { p.setActive(false); }, 0, 1},
        OverlapCase{"nor a disabled button component",
                    [](GameObject& top, GameObject&) { top.getComponent<Button>()->setEnabled(false); }, 0, 1},
        OverlapCase{"a non-interactable button without a graphic lets the tap through",
                    [](GameObject& top, GameObject&) { top.getComponent<Button>()->interactable = false; }, 0, 1},
        OverlapCase{"a non-interactable button's image swallows the tap",
                    [](GameObject& top, GameObject&) {
                      top.getComponent<Button>()->interactable = false;
                      // The image is a raycast target by default and sits on the same object as
                      // the dead button, so it stops the tap there and Bottom gets nothing either.
                      top.addComponent<Image>();
                    },
                    0, 0},
        OverlapCase{"an image under an inactive parent does not block",
                    [](GameObject& top, GameObject& p) {
                      top.getComponent<Button>()->interactable = false;
                      top.addComponent<Image>();
                      // Same setup as the swallowing case, so the inactive parent alone accounts
                      // for Bottom getting its click back.
                      p.setActive(false);
                    },
                    0, 1},
        OverlapCase{"an image that is no raycast target does not block",
                    [](GameObject& top, GameObject&) {
                      top.getComponent<Button>()->interactable = false;
                      // Only this flag differs from the swallowing case, and it turns the result
                      // from 0, 0 into 0, 1.
                      top.addComponent<Image>()->raycastTarget = false;
                    },
                    0, 1},
        OverlapCase{"a panel scaled to zero cannot be hit",
                    [](GameObject&, GameObject& p) { p.transform().setLocalScale({0, 0, 0}); }, 0, 1},
        OverlapCase{"a scaled-down panel is hit only where it now is",
                    [](GameObject&, GameObject& p) { p.transform().setLocalScale({0.5f, 0.5f, 1}); }, 0, 1}));

TEST_F(Taps, MissesAndSingleButtons) {
  auto* root = canvas();
  int clicks = 0;
  button(root, "B", {100, 100, 200, 100}, &clicks);
  input().tap({99, 150});
  input().tap({300, 150});  // the max edge is outside
  EXPECT_EQ(clicks, 0);
  // The min edge belongs to the button: x counts from 100 up to but not including 300, so
  // neighbouring rects never share a point. A hit also returns something other than null.
  EXPECT_NE(input().tap({100, 100}), nullptr);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Taps, HigherSortOrderWinsOverHierarchyOrder) {
  int front = 0, back = 0;
  // Both buttons cover the same square, so position cannot decide the winner.
  button(canvas("Front", 5), "B", {0, 0, 500, 500}, &front);
  button(canvas("Back", 0), "B", {0, 0, 500, 500}, &back);  // later, but sorted under
  input().tap({10, 10});
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);
}

TEST_F(Taps, NestedCanvasOverridesTheSortOrderOnlyWhenAskedTo) {
  int nestedClicks = 0, otherClicks = 0;
  auto* low = canvas("Low", 0);
  auto* nested = world.createObject("Popup", low);
  nested->addComponent<eng::ui::RectTransform>()->stretch();
  auto* nc = nested->addComponent<eng::ui::Canvas>();
  // This 10 has no effect yet: the popup sorts with Low at 0, below High at 3, so the first tap
  // goes to High.
  nc->sortOrder = 10;
  button(nested, "B", {0, 0, 500, 500}, &nestedClicks);
  button(canvas("High", 3), "B", {0, 0, 500, 500}, &otherClicks);
  input().tap({10, 10});
  EXPECT_EQ(otherClicks, 1) << "without overrideSorting the nested canvas sorts with its root";
  // Now the popup's own 10 beats 3. The test runs no frame between the change and the tap.
  nc->overrideSorting = true;
  input().tap({10, 10});
  EXPECT_EQ(nestedClicks, 1);
}

TEST_F(Taps, RaycastTextBlocksAndALabelTapsItsButton) {
  auto* root = canvas();
  int clicks = 0;
  auto* b = button(root, "B", {0, 0, 400, 100}, &clicks);
  // The label is a child of the button, so a hit on it is handed up to B; the caption below is a
  // sibling of B and has no button above it.
  auto* label = box(&b->gameObject(), "Label", {10, 10, 100, 50})->addComponent<eng::ui::Text>();
  input().tap({20, 20});
  EXPECT_EQ(clicks, 1) << "the label passes the tap to its button";

  auto* caption = box(root, "Caption", {200, 0, 200, 100})->addComponent<eng::ui::Text>();  // drawn over B
  input().tap({250, 50});
  EXPECT_EQ(clicks, 1) << "a raycast-target text over the button blocks it";
  caption->raycastTarget = false;
  input().tap({250, 50});
  EXPECT_EQ(clicks, 2);
  // The raycast names the object hit, here the label, and not the button that would take the tap.
  EXPECT_EQ(input().raycast({20, 20}).object.get(), &label->gameObject());
  EXPECT_EQ(input().raycastAll({20, 20}).size(), 2u) << "label and button, topmost first";
}

TEST_F(Taps, ATapNeedsDownAndUpOnTheSameLiveButton) {
  auto* root = canvas();
  int a = 0, b = 0;
  auto* ba = button(root, "A", {0, 0, 100, 100}, &a);
  button(root, "B", {200, 0, 100, 100}, &b);
  input().pointerDown(0, {50, 50});
  input().pointerUp(0, {250, 50});
  EXPECT_EQ(a + b, 0) << "down on A, up on B: no click";

  input().pointerDown(0, {50, 50});
  input().pointerMove(0, {250, 50});
  // Only the two ends count: 60 is back inside A's 0 to 100, although the pointer was at 250 in
  // between.
  input().pointerMove(0, {60, 50});
  input().pointerUp(0, {60, 50});
  EXPECT_EQ(a, 1) << "sliding off and back still clicks";

  input().pointerDown(0, {50, 50});
  // The release point is still right for a click, so the count staying at 1 comes from the button
  // being inactive.
  ba->gameObject().setActive(false);
  input().pointerUp(0, {50, 50});
  EXPECT_EQ(a, 1) << "deactivated between down and up";
}

TEST_F(Taps, DragHandlersOwnThePointerUntilItGoesUp) {
  auto* root = canvas();
  auto* stick = box(root, "Stick", {0, 0, 300, 300})->addComponent<DragProbe>();
  int clicks = 0;
  button(root, "Fire", {600, 0, 300, 300}, &clicks);

  // The first argument is the pointer id. Pointer 1 holds the stick while pointer 2 taps, and
  // neither disturbs the other's state.
  input().pointerDown(1, {100, 100});
  input().tap({700, 100}, 2);  // a second finger taps the button meanwhile
  input().pointerMove(1, {150, 120});
  input().pointerMove(1, {900, 900});  // off the stick: still its drag
  input().pointerUp(1, {900, 900});
  // Each delta runs from the previous position: 900 - 150 = 750 and 900 - 120 = 780. There is no
  // "click", as the pointer went up off the stick.
  EXPECT_EQ(stick->calls, (std::vector<std::string>{"down 100,100", "drag 50,20", "drag 750,780", "up 900,900"}));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(input().isPointerDown(1));

  stick->calls.clear();
  input().tap({10, 10});
  // A tap in place sends no drag, and the up comes before the click.
  EXPECT_EQ(stick->calls, (std::vector<std::string>{"down 10,10", "up 10,10", "click"}));

  stick->calls.clear();
  input().pointerDown(3, {10, 10});
  input().pointerCancel(3);
  EXPECT_EQ(stick->calls, (std::vector<std::string>{"down 10,10", "up 10,10"})) << "cancel releases without a click";
}

TEST_F(Taps, WorldSpaceCanvasesTakeNoTaps) {
  auto* root = canvas();
  root->getComponent<eng::ui::Canvas>()->worldSpace = true;
  // Gives the canvas a size that holds the whole button, so the missed tap is not down to an empty
  // canvas.
  root->getComponent<eng::ui::RectTransform>()->sizeDelta = {1000, 1000};
  int clicks = 0;
  button(root, "B", {0, 0, 1000, 1000}, &clicks);
  input().tap({500, 500});
  EXPECT_EQ(clicks, 0);
}

TEST_F(Taps, CanvasUnitsScaleToScreenPixels) {
  setScreen(2000, 2000);
  auto* root = canvas();
  root->getComponent<eng::ui::Canvas>()->scaleFactor = 2;
  int clicks = 0;
  button(root, "B", {100, 100, 100, 100}, &clicks);
  input().tap({150, 150});
  EXPECT_EQ(clicks, 0) << "canvas units, not pixels";
  // At 2 pixels per unit the button spans 200 to 400 pixels. 150 pixels is unit 75, outside; 300
  // pixels is unit 150, inside.
  input().tap({300, 300});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
