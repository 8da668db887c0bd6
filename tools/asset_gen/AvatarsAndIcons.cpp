// Avatar faces and item icons, drawn with soft-edged shapes on transparent backgrounds.
#include <cmath>
#include <string>

#include "Images.h"

namespace assetgen {
namespace {

// The three colours are 0xRRGGBB values for rgb(). With style 5 the hair colour paints the cap.
struct Face {
  int background, skin, hair;
  int style;  // 0 short, 1 long, 2 bun, 3 fringe, 4 curly, 5 cap
  bool glasses;
};

// Painted back to front: each fill covers what lies under it, so the order of the lines is part of
// the drawing. y grows downwards.
Canvas avatar(const Face& f) {
  constexpr float c = 64;  // centre of a 128x128 picture
  Canvas img(128, 128);
  img.fill(circle(c, c, 63), rgb(f.background));
  const Rgba hair = rgb(f.hair), skin = rgb(f.skin);
  // Spans x 26 to 102 while the face spans 34 to 94, so 8 pixels of hair show on each side once
  // the face is painted over it.
  if (f.style == 1) img.fill(roundedBox(c, 78, 38, 34, 18), hair);  // long hair behind the face
  if (f.style == 2) img.fill(circle(c, 24, 14), hair);
  if (f.style == 4)
    for (int i = 0; i < 9; ++i) {
      // Nine curls on an arc from 0.95 to 2.05 pi. With y downwards that runs from the left side
      // over the top to the right: i = 4 gives 1.5 pi, the point (64, 28).
      const float a = 3.14159f * (0.95f + 1.1f * static_cast<float>(i) / 8.0f);
      img.fill(circle(c + 33 * std::cos(a), 58 + 30 * std::sin(a), 11), hair);
    }
  img.fill(ellipse(c - 31, 66, 6, 9), skin);  // ears
  img.fill(ellipse(c + 31, 66, 6, 9), skin);
  img.fill(roundedBox(c, 104, 12, 16, 5), skin);  // neck
  img.fill(ellipse(c, 64, 30, 35), skin);
  // Hair on top of the head, clipped to a cap over the forehead.
  const Shape top = intersect(ellipse(c, 58, 33, 36), [](float, float y) { return y - 46; });
  // The half-plane y - 46 is negative above that row, so the hair stops there and leaves the face
  // free.
  if (f.style == 0 || f.style == 1 || f.style == 2 || f.style == 4) img.fill(top, hair);
  // The fringe is shifted 8 pixels left and reaches down to row 54, 8 lower than the plain
  // hairline.
  if (f.style == 3) img.fill(unite(top, intersect(ellipse(c - 8, 44, 26, 14), [](float, float y) { return y - 54; })), hair);
  if (f.style == 5) {
    img.fill(intersect(ellipse(c, 52, 34, 30), [](float, float y) { return y - 46; }), hair);
    // Runs from x 48 to 108, past the cap's right edge at 98, so the peak points to one side.
    img.fill(roundedBox(c + 14, 46, 30, 4, 3), hair);  // the peak
  }
  const Rgba ink = rgb(0x2b2024);
  for (float sx : {-1.0f, 1.0f}) {
    img.fill(ellipse(c + 12 * sx, 64, 4.5f, 5.5f), ink);
    // The 1.5 offset is not multiplied by sx: both highlights sit on the right of their eye, as if
    // lit from one side.
    img.fill(circle(c + 12 * sx + 1.5f, 62, 1.5f), rgb(0xffffff));
    img.fill(capsule(c + 7 * sx, 53, c + 17 * sx, 52, 1.6f), mix(hair, ink, 0.4f));  // brows
    img.fill(circle(c + 19 * sx, 76, 5), rgb(0xf08080, 0.35f));                      // cheeks
    if (f.glasses) img.fill(ring(c + 12 * sx, 64, 9, 2.2f), ink);
  }
  // The lenses' outer edges are at c - 1.9 and c + 1.9 (12 - 9 - 1.1), so a bridge from c - 3 to c
  // + 3 overlaps both rims.
  if (f.glasses) img.fill(capsule(c - 3, 63, c + 3, 63, 1.1f), ink);
  img.fill(ellipse(c, 71, 3, 2.5f), mix(skin, ink, 0.25f));  // nose
  // A smile: the lower half of a ring.
  img.fill(intersect(ring(c, 74, 10, 2.6f), [](float, float y) { return 78 - y; }), rgb(0x9c3d4a));
  // Nothing outside the round frame.
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      // Distance from the pixel's centre to the frame. Alpha keeps its value up to d = -0.5, is
      // halved at 0 and is gone at 0.5. The 63 must match the background circle above.
      const float d = std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c) - 63;
      img.at(x, y).a *= std::clamp(0.5f - d, 0.0f, 1.0f);
    }
  return img;
}

Canvas keyIcon() {
  Canvas img(64, 64);
  const Rgba gold = rgb(0xe2b33c), edge = rgb(0x9a7216);
  const Shape bow = subtract(circle(18, 20, 12), circle(18, 20, 5));
  const Shape shaft = capsule(26, 28, 52, 54, 4);
  const Shape teeth = unite(roundedBox(44, 52, 3, 6, 1), roundedBox(37, 45, 3, 5, 1));
  const Shape key = unite(bow, unite(shaft, teeth));
  // Subtracting 1.5 from a distance grows the shape by that much, so painting this first leaves an
  // outline around the gold. It grows into the bow's hole as well, whose radius goes from 5 to
  // 3.5.
  img.fill([key](float x, float y) { return key(x, y) - 1.5f; }, edge);
  img.fill(key, gold);
  img.fill(circle(14, 15, 2.5f), rgb(0xfff2c0, 0.8f));
  return img;
}

Canvas meatIcon() {
  Canvas img(64, 64);
  const Rgba bone = rgb(0xf4efe4), boneEdge = rgb(0xb9ad98);
  // The bone starts at (36, 36), inside the meat, which is painted later and hides that end.
  const Shape stick = unite(capsule(36, 36, 52, 52, 4), unite(circle(52, 56, 5), circle(56, 52, 5)));
  img.fill([stick](float x, float y) { return stick(x, y) - 1.5f; }, boneEdge);
  img.fill(stick, bone);
  const Shape meat = [](float x, float y) {
    // A drumstick: an ellipse tipped 45 degrees.
    const float u = (x - 26 + y - 26) * 0.7071f, v = (x - 26 - (y - 26)) * 0.7071f;
    // Scaled by the shorter half-axis, so distances along the longer one read short: the 1.5
    // outline is 1.5 pixels wide across the drumstick but 2.2 at its tips (22 * 1.5 / 15).
    return (std::hypot(u / 22, v / 15) - 1) * 15;
  };
  img.fill([meat](float x, float y) { return meat(x, y) - 1.5f; }, rgb(0x6e2a17));
  img.fill(meat, rgb(0xb5492a));
  img.fill(ellipse(20, 20, 7, 4), rgb(0xe07a52, 0.7f));  // shine
  return img;
}

Canvas bulbIcon() {
  Canvas img(64, 64);
  const Rgba glow = rgb(0xffe680, 0.35f);
  // Painted first on an empty canvas, so outside the glass the halo stays see-through in the
  // finished icon.
  img.fill(circle(32, 24, 22), glow);
  const Shape glass = unite(circle(32, 24, 16), roundedBox(32, 40, 8, 6, 3));
  img.fill([glass](float x, float y) { return glass(x, y) - 1.5f; }, rgb(0xc79a1e));
  img.fill(glass, rgb(0xffd94a));
  img.fill(ellipse(26, 18, 4, 6), rgb(0xfff8d8, 0.9f));
  img.fill(roundedBox(32, 50, 8, 6, 2), rgb(0x8c8f94));
  for (float y : {47.0f, 51.0f}) img.fill(capsule(24.5f, y, 39.5f, y, 0.8f), rgb(0x5d6065));
  img.fill(roundedBox(32, 58, 4, 2.5f, 1.5f), rgb(0x3c3e42));
  return img;
}

Canvas adBadge() {
  Canvas img(64, 64);
  img.fill(roundedBox(32, 32, 29, 19, 8), rgb(0xb8431c));
  // Two pixels smaller on each side than the box below it, which leaves a darker rim.
  img.fill(roundedBox(32, 32, 27, 17, 7), rgb(0xf26b2e));
  const Rgba white = rgb(0xffffff);
  const float w = 2.6f;
  // "A"
  img.fill(capsule(13, 43, 20, 21, w), white);
  img.fill(capsule(20, 21, 27, 43, w), white);
  img.fill(capsule(16, 35, 24, 35, w), white);
  // "D": a stem and a bowl.
  img.fill(capsule(36, 21, 36, 43, w), white);
  // A capsule takes a radius and a ring a full thickness, hence 2 * w for equal strokes. The ring
  // spans rows 21 to 43 on its centre line, the same as the stem's ends; the two short capsules
  // below close the gap from x 36 to 39.
  img.fill(intersect(ring(39, 32, 11, 2 * w), [](float x, float) { return 39 - x; }), white);
  img.fill(capsule(36, 21, 39, 21, w), white);
  img.fill(capsule(36, 43, 39, 43, w), white);
  return img;
}

// A muddy stain for the punishment's dirty spots: overlapping blots, darker at the middle.
Canvas dustStain() {
  Canvas img(64, 64);
  // United before painting: filled one by one, translucent blots would darken where they overlap,
  // 0.85 over 0.85 giving an alpha of 0.98.
  const Shape blot = unite(unite(ellipse(30, 33, 22, 17), circle(44, 24, 11)), unite(circle(18, 44, 10), circle(46, 45, 8)));
  img.fill(blot, rgb(0x6b4f2e, 0.85f));
  img.fill(unite(ellipse(31, 33, 13, 9), circle(43, 26, 5)), rgb(0x4a3520, 0.9f));
  img.fill(circle(12, 20, 3), rgb(0x6b4f2e, 0.8f));
  img.fill(circle(54, 34, 2.5f), rgb(0x6b4f2e, 0.8f));
  return img;
}

// The mop's slot icon: a handle and a fringed head.
Canvas mopIcon() {
  Canvas img(64, 64);
  img.fill(capsule(44, 6, 28, 42, 2.5f), rgb(0xa0703c));
  img.fill(roundedBox(26, 46, 12, 4, 2), rgb(0x5d6065));
  // Strands 4.4 pixels wide at a spacing of 5, so a thin gap keeps them apart. They start inside
  // the head and are painted over it.
  for (float x : {16.0f, 21.0f, 26.0f, 31.0f, 36.0f}) img.fill(capsule(x, 48, x - 2, 59, 2.2f), rgb(0xd9d4c7));
  return img;
}

}  // namespace

std::vector<Image> avatarImages() {
  const Face faces[6] = {
      {0x9ec9e8, 0xf1c9a5, 0x4a2f1d, 0, false}, {0xf3b8c6, 0xe0ac85, 0xc9832f, 1, false},
      {0xb9e0b5, 0x8d5a3b, 0x1d1512, 2, false}, {0xf7d98b, 0xf5d7c0, 0xd8b04a, 3, true},
      {0xc9b8ef, 0xb5774f, 0x2a1a12, 4, false}, {0xf2b48a, 0xeec4a0, 0x3b5ea8, 5, true},
  };
  std::vector<Image> out;
  // The index becomes the file name, so reordering the table changes which face a given avatar
  // file holds. A new face needs both the array size and this bound raised.
  for (int i = 0; i < 6; ++i) out.push_back({"avatars/avatar_" + std::to_string(i) + ".png", avatar(faces[i])});
  return out;
}

std::vector<Image> iconImages() {
  return {{"icons/key.png", keyIcon()}, {"icons/meat.png", meatIcon()}, {"icons/bulb.png", bulbIcon()},
          {"icons/ad_badge.png", adBadge()}, {"icons/mop.png", mopIcon()}, {"icons/dust.png", dustStain()}};
}

}  // namespace assetgen
