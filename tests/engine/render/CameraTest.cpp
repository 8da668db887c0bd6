// The camera's vertical angle on screens of every shape: fixed where the screen is at least
// as wide as the kept ratio, opened on a narrower one so the view keeps that ratio's width,
// never past its maximum.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace {

// The horizontal angle, degrees, of a vertical one on a screen of `aspect`.
float horizontal(float vertical, float aspect) {
  return 2 * std::atan(std::tan(vertical * 0.5f * eng::mathf::kDeg2Rad) * aspect) * eng::mathf::kRad2Deg;
}

TEST(CameraFieldOfView, APortraitScreenKeepsTheWidthOfTheKeptRatioUpToTheMaximum) {
  eng::Camera c;
  c.fieldOfView = 70;
  EXPECT_FLOAT_EQ(c.verticalFieldOfView(0.5f), 70) << "off by default";
  c.keepWidthBelowAspect = 4.0f / 3;
  c.maxFieldOfView = 100;
  EXPECT_FLOAT_EQ(c.verticalFieldOfView(16.0f / 9), 70) << "a wide screen keeps the angle";
  EXPECT_FLOAT_EQ(c.verticalFieldOfView(4.0f / 3), 70);
  const float square = c.verticalFieldOfView(1);
  EXPECT_NEAR(horizontal(square, 1), horizontal(70, 4.0f / 3), 0.01f) << "as wide as on 4:3";
  EXPECT_FLOAT_EQ(c.verticalFieldOfView(1080.0f / 2340), 100) << "a portrait phone stops at the maximum";
  EXPECT_GT(horizontal(100, 1080.0f / 2340), horizontal(70, 1080.0f / 2340) + 15) << "and sees more of the room";
}

}  // namespace
