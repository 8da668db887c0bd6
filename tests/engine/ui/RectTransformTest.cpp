/*
 * Checks how anchors, pivots, offsets and scales become rects, from one widget up to a whole
 * screen. Rects are read in four spaces: local to the pivot, canvas units, screen pixels and world
 * corners. The Layout and CanvasScale tables give one case per rule, LayoutTree covers parents and
 * children, and SafeAreaFit covers a safe area that changes. Most tests change fields and read the
 * rect straight after without running a frame, so they rely on rects being up to date when asked
 * for. Origins are at the lower left, with y going up.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/SafeArea.h"

namespace {

using eng::Vector2;
using eng::ui::CanvasScaleMode;
using eng::ui::Rect;
using test::rectNear;

// The inputs of one RectTransform placed directly on the canvas, and the canvas rect they must
// give. When the two anchors are equal, sizeDelta is the size. When they differ, it is added to
// the span between them.
struct LayoutCase {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;  // canvas units, in a 1000 x 500 canvas
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }


// Layout runs once for each table row, while LayoutTree holds tests that build their own objects.
class Layout : public test::UiFixture, public ::testing::WithParamInterface<LayoutCase> {};
class LayoutTree : public test::UiFixture {};

TEST_P(Layout, PlacesTheRectFromAnchorsPivotAndOffsets) {
  auto& c = GetParam();
  // Replaces the fixture's square screen. Different width and height make a mix-up of the two axes
  // visible.
  setScreen(1000, 500);
  auto* g = world.createObject("W", canvas());
  auto* r = g->addComponent<eng::ui::RectTransform>();
  r->anchorMin = c.anchorMin;
  r->anchorMax = c.anchorMax;
  r->pivot = c.pivot;
  r->anchoredPosition = c.anchoredPosition;
  r->sizeDelta = c.sizeDelta;
  EXPECT_TRUE(rectNear(r->canvasRect(), c.expected)) << c.what;
  // The local rect has its origin at the pivot. A centre pivot in a 100 x 100 rect gives {-50,
  // -50, 100, 100}, and a lower-left pivot starts at 0, 0.
  EXPECT_TRUE(rectNear(r->rect(), {-c.pivot.x * c.expected.width, -c.pivot.y * c.expected.height,
                                   c.expected.width, c.expected.height}))
      << c.what << ": the local rect is relative to the pivot";
}

// "stretched with margins" shows the sum: the anchors span 1000 x 500, sizeDelta {-20, -40} leaves
// 980 x 460, and the centre pivot shares the rest between both sides, so the rect starts at 10,
// 20. In the corner pivot case nothing is shared: x is the offset 5, and the full 20 comes off the
// right. In "upper-right corner" the pivot lands at 990, 480, and taking off the size gives 890,
// 430.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(
        LayoutCase{"centred point anchors", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {450, 200, 100, 100}},
        LayoutCase{"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        LayoutCase{"upper-right corner, pivot at its own corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50},
                   {890, 430, 100, 50}},
        LayoutCase{"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {10, 20, 980, 460}},
        LayoutCase{"stretched, shifted from a corner pivot", {0, 0}, {1, 1}, {0, 0}, {5, 0}, {-20, 0}, {5, 0, 980, 500}},
        LayoutCase{"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80}, {0, 420, 1000, 80}},
        LayoutCase{"pivot moves the rect, not the anchor", {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {200, 100},
                   {500, 150, 200, 100}},
        LayoutCase{"partial anchors span part of the parent", {.25f, 0}, {.75f, .5f}, {.5f, .5f}, {0, 0}, {0, 0},
                   {250, 0, 500, 250}}));

// The arguments are left, bottom, right and top: 1000 - 10 - 30 = 960 wide and 500 - 20 - 40 = 440
// high. The uneven pivot would shift the rect if stretch() did not allow for it in the offset.
TEST_F(LayoutTree, StretchHelperKeepsTheMarginsForAnyPivot) {
  setScreen(1000, 500);
  auto* g = world.createObject("W", canvas());
  auto* r = g->addComponent<eng::ui::RectTransform>();
  r->pivot = {0.2f, 0.9f};
  r->stretch(10, 20, 30, 40);
  EXPECT_TRUE(rectNear(r->canvasRect(), {10, 20, 960, 440}));
}

// Goes through three scales and pivots on one panel, each step building on the last.
TEST_F(LayoutTree, LocalScaleShrinksTheRectAndItsChildrenAboutThePivot) {
  auto* panel = box(canvas(), "Panel", {300, 400, 400, 200});
  rt(panel).pivot = {0.5f, 0.5f};
  // The box was placed by its corner. Moving the pivot to the centre needs this new position to
  // keep the rect at {300, 400, 400, 200}.
  rt(panel).anchoredPosition = {500, 500};  // pivot at the panel centre
  auto* child = world.createObject("Child", panel);
  child->addComponent<eng::ui::RectTransform>()->stretch(10, 10, 10, 10);
  ASSERT_TRUE(rectNear(rt(child).canvasRect(), {310, 410, 380, 180}));

  // At half scale the centre stays at 500, 500 and the panel becomes 200 x 100, so its corner
  // moves to 400, 450. The child's margin of 10 shrinks with it to 5.
  panel->transform().setLocalScale({0.5f, 0.5f, 1});
  EXPECT_TRUE(rectNear(rt(panel).canvasRect(), {400, 450, 200, 100}));
  EXPECT_TRUE(rectNear(rt(child).canvasRect(), {405, 455, 190, 90}));
  EXPECT_TRUE(rectNear(rt(child).rect(), {-190, -90, 380, 180})) << "the own-units rect ignores scale";

  // With the pivot at the lower-left corner, that corner is the point that stays put, and the
  // scale is still one half.
  rt(panel).pivot = {0, 0};
  rt(panel).anchoredPosition = {300, 400};
  EXPECT_TRUE(rectNear(rt(panel).canvasRect(), {300, 400, 200, 100})) << "shrinks towards a corner pivot";

  // A scale of zero must give an empty rect for the child too.
  panel->transform().setLocalScale({0, 0, 1});
  EXPECT_TRUE(rt(child).canvasRect().isEmpty());
}

// The holder has no rect of its own, but its scale still counts. Measured from the centre at 500,
// a corner at 510 is 10 away, which doubles to 520, and the size of 50 becomes 100.
TEST_F(LayoutTree, ObjectsWithoutARectTransformPassTheParentRectThrough) {
  auto* holder = world.createObject("Holder", canvas());
  holder->transform().setLocalScale({2, 2, 1});
  auto* g = box(holder, "Box", {510, 510, 50, 50});
  EXPECT_TRUE(rectNear(rt(g).canvasRect(), {520, 520, 100, 100})) << "scaled about the parent's pivot, the canvas centre";
}

// One canvas setup and the pixels per canvas unit it must give. `matchMode` comes last with a
// default, so rows that don't need another mode can leave it out.
struct ScaleCase {
  const char* what;
  CanvasScaleMode mode;
  Vector2 reference;
  float match, factor;
  float expectedScale;
  eng::ui::CanvasMatchMode matchMode = eng::ui::CanvasMatchMode::MatchWidthOrHeight;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.what; }


class CanvasScale : public test::UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScale, TurnsTheScreenIntoCanvasUnits) {
  auto& c = GetParam();
  // A portrait phone with density 3. The density matters in the physical size case, where the
  // expected scale is 3.
  setScreen(1080, 2340, {}, 3);
  auto* g = canvas();
  auto* cv = g->getComponent<eng::ui::Canvas>();
  cv->scaleMode = c.mode;
  cv->referenceResolution = c.reference;
  cv->matchWidthOrHeight = c.match;
  cv->scaleFactor = c.factor;
  cv->screenMatchMode = c.matchMode;
  EXPECT_NEAR(cv->effectiveScale(), c.expectedScale, 1e-4f) << c.what;
  // Canvas size times scale must give back the screen, whatever the mode.
  EXPECT_NEAR(cv->size().x, 1080 / c.expectedScale, 1e-2f) << c.what;
  EXPECT_NEAR(cv->size().y, 2340 / c.expectedScale, 1e-2f) << c.what;
  auto* full = world.createObject("Full", g);
  full->addComponent<eng::ui::RectTransform>()->stretch();
  EXPECT_TRUE(rectNear(rt(full).screenRect(), {0, 0, 1080, 2340}, 1e-2f)) << c.what << ": a full rect covers the screen";
}

// The reference ratios are 1080 / 1080 = 1 for width and 2340 / 1920 = 1.21875 for height. Half
// way between them is the square root of their product, about 1.104, not the plain average 1.109.
// Expand takes the smaller ratio and Shrink the larger, and neither uses the match value of 0.5 in
// its row. A factor of 0 is raised to 0.0001, which keeps the division by the scale finite.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasScale,
    ::testing::Values(
        ScaleCase{"pixel size", CanvasScaleMode::ConstantPixelSize, {1080, 1920}, 0, 2, 2},
        ScaleCase{"physical size follows density", CanvasScaleMode::ConstantPhysicalSize, {1080, 1920}, 0, 1, 3},
        ScaleCase{"match width", CanvasScaleMode::ScaleWithScreenSize, {1080, 1920}, 0, 1, 1},
        ScaleCase{"match height", CanvasScaleMode::ScaleWithScreenSize, {1080, 1920}, 1, 1, 2340.0f / 1920},
        ScaleCase{"half way blends logarithmically", CanvasScaleMode::ScaleWithScreenSize, {1080, 1920}, 0.5f, 1,
                  1.1039701f},
        ScaleCase{"small reference", CanvasScaleMode::ScaleWithScreenSize, {540, 960}, 0, 1, 2},
        ScaleCase{"expand keeps a landscape reference whole on a portrait screen", CanvasScaleMode::ScaleWithScreenSize,
                  {1280, 720}, 0.5f, 1, 1080.0f / 1280, eng::ui::CanvasMatchMode::Expand},
        ScaleCase{"shrink fills the screen with a part of the reference", CanvasScaleMode::ScaleWithScreenSize,
                  {1280, 720}, 0.5f, 1, 2340.0f / 720, eng::ui::CanvasMatchMode::Shrink},
        ScaleCase{"zero factor from bad data stays finite", CanvasScaleMode::ConstantPixelSize, {1080, 1920}, 0, 0,
                  1e-4f}));

class SafeAreaFit : public test::UiFixture {
 protected:
  // A phone with a notch (top 100 px) and a gesture bar (bottom 60 px), on a canvas that
  // scales with the screen height.
  void SetUp() override {
    // The safe rect runs from y 60 to 2240: 2340 - 100 - 60 = 2180 high.
    setScreen(1080, 2340, {0, 60, 1080, 2180}, 3);
    root = canvas();
    auto* cv = root->getComponent<eng::ui::Canvas>();
    cv->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    cv->matchWidthOrHeight = 1;
    safe = world.createObject("Safe", root);
    safe->addComponent<eng::ui::RectTransform>()->stretch();
    fitter = safe->addComponent<eng::ui::SafeArea>();
    // A child of the fitted object, anchored to its top edge, so it shows whether children follow
    // the fitted rect.
    topBar = world.createObject("TopBar", safe);
    auto* r = topBar->addComponent<eng::ui::RectTransform>();
    r->anchorMin = {0, 1};
    r->anchorMax = {1, 1};
    r->pivot = {0.5f, 1};
    r->sizeDelta = {0, 100};
  }
  eng::GameObject *root = nullptr, *safe = nullptr, *topBar = nullptr;
  eng::ui::SafeArea* fitter = nullptr;
};

TEST_F(SafeAreaFit, FitsTheSafeRectAndChildrenFollow) {
  EXPECT_TRUE(rectNear(rt(safe).screenRect(), {0, 60, 1080, 2180}, 1e-2f));
  EXPECT_NEAR(rt(topBar).screenRect().yMax(), 2240, 1e-2f) << "the top bar sits under the notch";
}

// No frame runs between the turn and the check. The new safe area leaves 132 px free on both
// sides: 2340 - 2076 - 132 = 132.
TEST_F(SafeAreaFit, RefitsAtOnceWhenTheScreenTurns) {
  setScreen(2340, 1080, {132, 0, 2076, 1080}, 3);
  EXPECT_TRUE(rectNear(rt(safe).screenRect(), {132, 0, 2076, 1080}, 1e-2f));
}

// The horizontal margins of 50 are canvas units, so they are multiplied by the scale to compare
// with pixels. Once the fitter is off, the vertical rect returns to 0 and 2340 without another
// stretch(), so fitting must not overwrite the object's own offsets.
TEST_F(SafeAreaFit, FitsOnlyTheAxesAskedForAndNothingWhenDisabled) {
  fitter->fitHorizontal = false;
  rt(safe).stretch(50, 0, 50, 0);
  float s = root->getComponent<eng::ui::Canvas>()->effectiveScale();
  EXPECT_TRUE(rectNear(rt(safe).screenRect(), {50 * s, 60, 1080 - 100 * s, 2180}, 1e-2f));
  fitter->setEnabled(false);
  EXPECT_TRUE(rectNear(rt(safe).screenRect(), {50 * s, 0, 1080 - 100 * s, 2340}, 1e-2f));
}

// setScreen() without a safe rect passes an empty one, which has to stand for the full screen and
// not for an area of no size.
TEST_F(SafeAreaFit, NoSafeAreaMeansTheWholeScreen) {
  setScreen(1080, 2340);
  EXPECT_TRUE(rectNear(rt(safe).screenRect(), {0, 0, 1080, 2340}, 1e-2f));
}

// At scale 0.01 the 200 x 20 canvas is 2 x 0.2 world units around 10, 2, so it spans x 9 to 11 and
// y 1.9 to 2.1. The left half ends at x 10. Corner 0 is the lower left and corner 2 the upper
// right.
TEST_F(LayoutTree, WorldSpaceCanvasCornersFollowItsTransform) {
  auto* g = world.createObject("ZoneBar");
  auto* cv = g->addComponent<eng::ui::Canvas>();
  cv->worldSpace = true;
  g->addComponent<eng::ui::RectTransform>()->sizeDelta = {200, 20};
  g->transform().setLocalPosition({10, 2, 0});
  g->transform().setLocalScale({0.01f, 0.01f, 0.01f});
  auto* fill = box(g, "Fill", {0, 0, 100, 20});  // left half
  eng::Vector3 c[4];
  rt(fill).worldCorners(c);
  EXPECT_TRUE(eng::approxEqual(c[0], {9, 1.9f, 0})) << c[0].x << ", " << c[0].y;
  EXPECT_TRUE(eng::approxEqual(c[2], {10, 2.1f, 0})) << c[2].x << ", " << c[2].y;
  EXPECT_TRUE(rectNear(rt(fill).screenRect(), {0, 0, 100, 20})) << "no screen mapping: canvas units";
}

}  // namespace
