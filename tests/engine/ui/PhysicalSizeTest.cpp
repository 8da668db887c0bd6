// Thumb controls measured on the glass: a rect sized in millimetres has the same physical
// size at any density (within its cap in canvas units), and the stick's full deflection and
// the look pad's turn follow millimetres dragged, not pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/OnScreenControls.h"
#include "engine/ui/PhysicalSize.h"
#include "UiFixture.h"

namespace {

class PhysicalSizeTest : public test::UiFixture {};

TEST_F(PhysicalSizeTest, ARectInMillimetresKeepsItsSizeOnEveryDensityUpToItsCap) {
  auto* g = box(canvas(), "Stick", {0, 0, 100, 100});
  auto* ps = g->addComponent<eng::ui::PhysicalSize>();
  ps->size = {22, 11};
  for (float density : {1.0f, 2.0f, 3.0f}) {
    setScreen(2000, 1000, {}, density);
    const float mm = density * 160 / 25.4f;
    EXPECT_NEAR(rt(g).screenRect().width, 22 * mm, 1e-2f) << "density " << density;
    EXPECT_NEAR(rt(g).screenRect().height, 11 * mm, 1e-2f) << "density " << density;
  }
  ps->maxSize = {100, 0};
  EXPECT_NEAR(rt(g).screenRect().width, 100, 1e-2f) << "capped in canvas units";
  ps->size = {0, 11};
  EXPECT_NEAR(rt(g).screenRect().width, 100, 1e-2f) << "0: the laid-out width";
}

TEST_F(PhysicalSizeTest, TheStickAndLookPadMeasureTheDragInMillimetres) {
  auto* root = canvas();
  auto* stick = box(root, "Stick", {0, 0, 500, 500})->addComponent<eng::ui::MoveStick>();
  stick->radius = 8;
  auto* pad = box(root, "Pad", {500, 0, 500, 500})->addComponent<eng::ui::LookPad>();
  pad->degreesPerMillimetre = 4;
  for (float density : {1.0f, 3.0f}) {
    setScreen(1000, 1000, {}, density);
    const float mm = density * 160 / 25.4f;
    auto& in = eng::InputState::of(world);
    // Half the radius to the right: half deflection, whatever the density.
    stick->onDrag({0, {100 + 4 * mm, 100}, {100, 100}, {4 * mm, 0}});
    EXPECT_NEAR(in.move.x, 0.5f, 1e-4f) << "density " << density;
    stick->onPointerUp({});
    in.look = {};
    pad->onDrag({1, {600 + 2 * mm, 100}, {600, 100}, {2 * mm, 0}});
    EXPECT_NEAR(std::fabs(in.look.x), 8, 1e-3f) << "2 mm at 4 degrees a millimetre, density " << density;
  }
}

}  // namespace
