// The game's one UI style: a rounded button face and a backing panel (white, tinted by each
// widget's colour, with a quarter of their size kept as a Sliced border), white icons for the
// HUD's buttons (tinted too), the rating stars and the on/off switch every toggle shows.
// docs/style.md shows each one in use.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "Images.h"

namespace assetgen {
namespace {

const Rgba kWhite = rgb(0xffffff);

// A closed polygon: distance to its nearest edge, negative inside (even-odd rule).
Shape polygon(std::vector<std::array<float, 2>> pts) {
  return [pts](float x, float y) {
    float best = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const float ax = pts[j][0], ay = pts[j][1], bx = pts[i][0], by = pts[i][1];
      const float ex = bx - ax, ey = by - ay;
      const float t = std::clamp(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
      best = std::min(best, std::hypot(x - ax - ex * t, y - ay - ey * t));
      if ((ay > y) != (by > y) && x < ax + (y - ay) * ex / ey) inside = !inside;
    }
    return inside ? -best : best;
  };
}

Shape star(float cx, float cy, float outer, float inner) {
  std::vector<std::array<float, 2>> pts;
  for (int k = 0; k < 10; ++k) {
    const float a = -1.5707963f + 3.14159265f * static_cast<float>(k) / 5.0f;
    const float r = k % 2 == 0 ? outer : inner;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return polygon(pts);
}

// The button face: white with a darker lip along its bottom, so it reads as pressable.
Canvas button() {
  Canvas c(96, 96);
  c.fill(roundedBox(48, 49, 47, 46, 22), rgb(0xb8b8b8));
  c.fill(roundedBox(48, 45, 47, 43, 22), kWhite);
  c.fill(roundedBox(48, 24, 40, 16, 14), rgb(0xffffff, 0.35f));  // a soft shine on the top half
  return c;
}

// The backing panel: plain white with a thin light rim.
Canvas panel() {
  Canvas c(96, 96);
  c.fill(roundedBox(48, 48, 47, 47, 22), rgb(0xdddddd));
  c.fill(roundedBox(48, 48, 45, 45, 20), kWhite);
  return c;
}

Canvas iconUse() {  // a hand reaching
  Canvas c(64, 64);
  c.fill(roundedBox(32, 42, 15, 14, 7), kWhite);
  for (int f = 0; f < 4; ++f) c.fill(capsule(21.0f + 7.3f * static_cast<float>(f), 30, 21.0f + 7.3f * static_cast<float>(f), 10.0f + (f == 1 || f == 2 ? -2.0f : 3.0f), 3.2f), kWhite);
  c.fill(capsule(17, 44, 8, 32, 3.6f), kWhite);
  return c;
}

Canvas iconPause() {
  Canvas c(64, 64);
  c.fill(roundedBox(22, 32, 6, 20, 3), kWhite);
  c.fill(roundedBox(42, 32, 6, 20, 3), kWhite);
  return c;
}

Canvas iconHint() {  // a light bulb
  Canvas c(64, 64);
  c.fill(unite(circle(32, 26, 16), roundedBox(32, 42, 8, 6, 2)), kWhite);
  c.fill(roundedBox(32, 52, 7, 3, 1.5f), kWhite);
  c.fill(roundedBox(32, 58, 5, 2, 1), kWhite);
  return c;
}

Canvas iconSkip() {  // two chevrons and a bar
  Canvas c(64, 64);
  c.fill(polygon({{8, 14}, {30, 32}, {8, 50}}), kWhite);
  c.fill(polygon({{28, 14}, {50, 32}, {28, 50}}), kWhite);
  c.fill(roundedBox(54, 32, 3, 18, 1.5f), kWhite);
  return c;
}

Canvas iconFast() {  // a lightning bolt
  Canvas c(64, 64);
  c.fill(polygon({{36, 4}, {14, 36}, {30, 36}, {24, 60}, {50, 26}, {34, 26}, {42, 4}}), kWhite);
  return c;
}

Canvas iconClose() {  // an X
  Canvas c(64, 64);
  c.fill(unite(capsule(16, 16, 48, 48, 5.5f), capsule(48, 16, 16, 48, 5.5f)), kWhite);
  return c;
}

Canvas starOn() {
  Canvas c(64, 64);
  c.fill(star(32, 34, 30, 13), rgb(0xc98a00));
  c.fill(star(32, 34, 26, 11), rgb(0xffc83d));
  c.fill(star(28, 28, 9, 4), rgb(0xfff1b0, 0.8f));
  return c;
}

Canvas starOff() {
  Canvas c(64, 64);
  c.fill(star(32, 34, 30, 13), rgb(0x8a8f96));
  c.fill(star(32, 34, 25, 10.5f), rgb(0xd9dce0));
  return c;
}

// The on/off switch: a track with its knob left (off, grey) or right (on, green).
Canvas toggleSwitch(bool on) {
  Canvas c(96, 48);
  c.fill(roundedBox(48, 24, 44, 20, 20), on ? rgb(0x2fa65a) : rgb(0x9aa0a6));
  c.fill(circle(on ? 72.0f : 24.0f, 24, 16), kWhite);
  if (on) c.fill(polygon({{20, 24}, {26, 18}, {30, 22}, {38, 13}, {42, 17}, {30, 31}}), kWhite);  // a tick
  return c;
}

// The kitchen exhaust's push button face: green (fan off) or red (smoke), on a steel ring.
Canvas pushButton(int colour) {
  Canvas c(64, 64, rgb(0xc9ccd1));
  c.fill(circle(32, 32, 27), rgb(0x6d7278));
  c.fill(circle(32, 32, 23), rgb(colour));
  c.fill(ellipse(26, 24, 9, 6), rgb(0xffffff, 0.35f));
  return c;
}

}  // namespace

std::vector<Image> uiImages() {
  return {{"ui/button.png", button()},         {"ui/panel.png", panel()},
          {"ui/icon_use.png", iconUse()},      {"ui/icon_pause.png", iconPause()},
          {"ui/icon_hint.png", iconHint()},    {"ui/icon_skip.png", iconSkip()},
          {"ui/icon_fast.png", iconFast()},    {"ui/icon_close.png", iconClose()},
          {"ui/star_on.png", starOn()},        {"ui/star_off.png", starOff()},
          {"ui/switch_on.png", toggleSwitch(true)}, {"ui/switch_off.png", toggleSwitch(false)},
          {"fixtures/button_green.png", pushButton(0x2fb35c)}, {"fixtures/button_red.png", pushButton(0xd63a2f)}};
}

}  // namespace assetgen
