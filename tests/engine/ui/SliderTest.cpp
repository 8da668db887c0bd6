/*
 * Drags a pointer over a slider and compares the list of values it reports. The rect starts at x
 * 100 and is 400 wide for a range of 0 to 10, so x 200 gives (200 - 100) / 400 * 10 = 2.5.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include "UiFixture.h"

namespace {

class SliderDrag : public test::UiFixture {
 protected:
  void SetUp() override {
    slider = box(canvas(), "Volume", {100, 0, 400, 50})->addComponent<eng::ui::Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->onValueChanged.addListener([this](float v) { values.push_back(v); });
  }
  eng::ui::Slider* slider = nullptr;
  std::vector<float> values;
};

TEST_F(SliderDrag, PressAndDragSetTheValueAlongTheRect) {
  input().pointerDown(0, {200, 25});
  input().pointerMove(0, {400, 25});
  input().pointerMove(0, {900, 25});  // past the end: clamped
  input().pointerUp(0, {900, 25});
  EXPECT_EQ(values, (std::vector<float>{2.5f, 7.5f, 10}));
}

// The list holds one entry per change: the second move rounds to the 2 already set and adds
// nothing.
TEST_F(SliderDrag, WholeNumbersRoundAndRepeatsDoNotFire) {
  slider->wholeNumbers = true;
  input().pointerDown(0, {150, 25});   // 1.25
  input().pointerMove(0, {160, 25});   // 1.5 rounds to 2
  input().pointerMove(0, {170, 25});   // 1.75, still 2
  input().pointerUp(0, {170, 25});
  EXPECT_EQ(values, (std::vector<float>{1, 2}));
}

TEST_F(SliderDrag, NotInteractableIgnoresThePointer) {
  slider->interactable = false;
  // This point would set the value to 5 if the slider took input.
  input().tap({300, 25});
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(slider->value(), 0);
}

}  // namespace
