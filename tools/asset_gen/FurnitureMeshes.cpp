// Furniture and props, from boxes, frusta and spheres. Sizes are real-world metres.
#include "Models.h"

namespace assetgen {
namespace {

Mesh table() {
  Mesh m("table");
  m.box("top", "wood", at({0, 0.725f, 0}), {1.2f, 0.05f, 0.8f});
  for (int i = 0; i < 4; ++i) {
    // Bit 0 of i picks the x side and bit 1 the z side, so i = 0 to 3 visits the four corners once
    // each: i = 2 gives x = -0.54, z = 0.34.
    const float x = i & 1 ? 0.54f : -0.54f, z = i & 2 ? 0.34f : -0.34f;
    // Boxes are placed by their centre, so a leg 0.7 tall centred at 0.35 runs from the floor to
    // 0.70, exactly the underside of the top (0.725 - 0.025). A change to either height has to be
    // carried into the other.
    m.box("leg", "wood_dark", at({x, 0.35f, z}), {0.06f, 0.7f, 0.06f});
  }
  // Reaches x = 0.52 while the legs' inner faces are at 0.51, so its ends are buried 0.01 in the
  // legs and leave no gap.
  m.box("apron_front", "wood_dark", at({0, 0.65f, 0.35f}), {1.04f, 0.1f, 0.02f});
  m.box("apron_back", "wood_dark", at({0, 0.65f, -0.35f}), {1.04f, 0.1f, 0.02f});
  return m;
}

Mesh chair() {
  Mesh m("chair");
  m.box("seat", "wood", at({0, 0.45f, 0}), {0.45f, 0.05f, 0.45f});
  for (int i = 0; i < 4; ++i) {
    const float x = i & 1 ? 0.19f : -0.19f, z = i & 2 ? 0.19f : -0.19f;
    m.box("leg", "wood_dark", at({x, 0.2125f, z}), {0.04f, 0.425f, 0.04f});
  }
  // The posts start at y = 0.45, the middle of the seat's thickness, so they grow out of the seat.
  // They stand at -Z, which leaves the front of the chair facing +Z.
  for (float x : {-0.19f, 0.19f}) m.box("back_post", "wood_dark", at({x, 0.7f, -0.2f}), {0.04f, 0.5f, 0.04f});
  m.box("back_rail", "wood", at({0, 0.85f, -0.2f}), {0.4f, 0.14f, 0.025f});
  m.box("back_slat", "wood", at({0, 0.66f, -0.2f}), {0.4f, 0.05f, 0.025f});
  return m;
}

Mesh bed() {
  Mesh m("bed");
  m.box("frame", "wood_dark", at({0, 0.2f, 0}), {1.0f, 0.2f, 2.0f});
  for (int i = 0; i < 4; ++i) {
    const float x = i & 1 ? 0.46f : -0.46f, z = i & 2 ? 0.96f : -0.96f;
    m.box("leg", "wood_dark", at({x, 0.05f, z}), {0.06f, 0.1f, 0.06f});
  }
  m.box("mattress", "sheet", at({0, 0.39f, 0}), {0.94f, 0.18f, 1.94f});
  // Spans y = 0.47 to 0.51 over a mattress that ends at 0.48, and is 0.03 wider than it. Sinking
  // it in and letting it overhang keeps its faces off the mattress's own planes, where the two
  // would flicker.
  m.box("blanket", "fabric_blue", at({0, 0.49f, 0.28f}), {0.97f, 0.04f, 1.36f});
  m.box("pillow", "sheet", at({0, 0.53f, -0.74f}), {0.6f, 0.1f, 0.34f});
  m.box("headboard", "wood", at({0, 0.5f, -1.02f}), {1.04f, 1.0f, 0.05f});
  m.box("footboard", "wood", at({0, 0.3f, 1.02f}), {1.04f, 0.5f, 0.05f});
  return m;
}

// Hinged on its left edge: the origin is the bottom of the hinge line, so the door swings by
// turning about Y.
Mesh door() {
  Mesh m("door");
  m.box("slab", "paint_door", at({0.45f, 1.0f, 0}), {0.9f, 2.0f, 0.04f});
  // Both faces of the slab get the same fittings. The slab's surface is at z = 0.02 and a panel
  // covers 0.019 to 0.031, so it is sunk by 0.001 and stands out by 0.011.
  for (float z : {-0.025f, 0.025f}) {
    m.box("panel_upper", "paint_white", at({0.45f, 1.45f, z}), {0.62f, 0.7f, 0.012f});
    m.box("panel_lower", "paint_white", at({0.45f, 0.5f, z}), {0.62f, 0.7f, 0.012f});
    // The factor carries the knob clear of the slab: 0.025 * 2.6 = 0.065, so with radius 0.03 it
    // starts at 0.035.
    m.sphere("knob", "brass", at({0.8f, 1.0f, z * 2.6f}), 0.03f, 4, 8);
  }
  // A cylinder grows from its pose's origin along +Y. Turned 90 degrees about X it runs along +Z,
  // from -0.07 to 0.07, through the slab and into both knobs.
  m.cylinder("spindle", "brass", at({0.8f, 1.0f, -0.07f}, {90, 0, 0}), 0.008f, 0.14f, 6);
  // The 0.05 is half the hinge's height, because a cylinder is placed by its base and not by its
  // centre.
  for (float y : {0.25f, 1.75f}) m.cylinder("hinge", "metal", at({0, y - 0.05f, 0}), 0.012f, 0.1f, 6);
  return m;
}

// An open-topped drawer that slides along Z; the origin is its bottom centre.
Mesh drawer() {
  Mesh m("drawer");
  // Wider and taller than the tray behind it, by 0.03 on each side and 0.05 at the top. The tray's
  // depth is centred on z = 0, and the front and handle lie beyond it.
  m.box("front", "wood", at({0, 0.1f, 0.21f}), {0.52f, 0.2f, 0.02f});
  m.box("bottom", "wood_dark", at({0, 0.005f, 0}), {0.46f, 0.01f, 0.4f});
  m.box("back", "wood_dark", at({0, 0.075f, -0.195f}), {0.46f, 0.15f, 0.01f});
  for (float x : {-0.225f, 0.225f}) m.box("side", "wood_dark", at({x, 0.075f, 0}), {0.01f, 0.15f, 0.4f});
  m.box("handle", "metal", at({0, 0.12f, 0.235f}), {0.14f, 0.02f, 0.02f});
  for (float x : {-0.06f, 0.06f}) m.box("handle_post", "metal", at({x, 0.12f, 0.225f}), {0.015f, 0.015f, 0.02f});
  return m;
}

// The oven's body, open at the front where its door closes: the door is its own mesh
// (oven_door), so it can swing down on its hinge.
Mesh oven() {
  Mesh m("oven");
  m.box("body", "paint_white", at({0, 0.425f, 0}), {0.6f, 0.85f, 0.6f});
  m.box("hob", "black", at({0, 0.855f, 0}), {0.56f, 0.01f, 0.56f});
  for (int i = 0; i < 4; ++i) {
    const float x = i & 1 ? 0.13f : -0.13f, z = i & 2 ? 0.13f : -0.13f;
    m.cylinder("ring", "metal_dark", at({x, 0.86f, z}), i < 2 ? 0.09f : 0.07f, 0.006f, 10);
  }
  // The cavity the open door shows: dark enamel with a rack.
  m.box("cavity", "enamel", at({0, 0.4f, 0.301f}), {0.5f, 0.44f, 0.002f});
  m.box("rack", "metal", at({0, 0.36f, 0.302f}), {0.46f, 0.012f, 0.002f});
  m.box("plinth", "metal_dark", at({0, 0.075f, 0.301f}), {0.56f, 0.12f, 0.002f});
  m.box("panel", "metal_dark", at({0, 0.76f, 0.305f}), {0.56f, 0.1f, 0.01f});
  for (int i = 0; i < 4; ++i)
    m.cylinder("knob", "black", at({-0.18f + 0.12f * static_cast<float>(i), 0.76f, 0.31f}, {90, 0, 0}), 0.02f, 0.025f, 8);
  return m;
}

// The oven's drop-down door: the origin is the middle of its hinge line along the bottom edge,
// its outside faces +Z and it closes upright (0.5 m tall); turning it +90 degrees about X lays
// it open towards the room.
Mesh ovenDoor() {
  Mesh m("oven_door");
  m.box("door", "paint_white", at({0, 0.25f, 0.005f}), {0.56f, 0.5f, 0.01f});
  m.box("inner", "enamel", at({0, 0.25f, -0.0005f}), {0.5f, 0.44f, 0.001f});
  m.box("window", "glass_dark", at({0, 0.25f, 0.011f}), {0.42f, 0.26f, 0.004f});
  m.cylinder("handle", "metal", at({-0.22f, 0.44f, 0.045f}, {0, 0, -90}), 0.012f, 0.44f, 8);
  for (float x : {-0.2f, 0.2f}) m.box("handle_post", "metal", at({x, 0.44f, 0.028f}), {0.015f, 0.015f, 0.035f});
  return m;
}

// The main door's keypad lock: a back plate with twelve keys, a small screen and a lever,
// 0.08 m wide and 0.12 m tall, standing on its origin; the plate's back is at z = +0.01 (on
// the leaf) and its keys face -Z.
Mesh keypadLock() {
  Mesh m("keypad_lock");
  m.box("plate", "metal_dark", at({0, 0, 0.005f}), {0.08f, 0.12f, 0.01f});
  m.box("screen", "key_glow", at({0, 0.04f, -0.001f}), {0.06f, 0.018f, 0.002f});
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      m.box("key", "metal", at({-0.02f + 0.02f * static_cast<float>(c), 0.015f - 0.017f * static_cast<float>(r), -0.002f}),
            {0.014f, 0.012f, 0.004f});
  m.cylinder("lever_post", "brass", at({0.03f, -0.045f, 0}, {-90, 0, 0}), 0.008f, 0.04f, 8);
  m.cylinder("lever", "brass", at({0.034f, -0.045f, -0.04f}, {0, 0, 90}), 0.009f, 0.1f, 8);
  m.ground();
  return m;
}

// A cooked drumstick lying on its side, as the slot's icon draws it: the meat along +X with
// the bone's knuckle at the +X end. About 0.22 m long and 0.1 m thick.
Mesh meat() {
  Mesh m("meat");
  m.sphere("meat", "meat", at({-0.03f, 0, 0}), 0.06f, 6, 10, {1.35f, 0.85f, 1.0f});
  m.cylinder("bone", "bone", at({0.04f, 0, 0}, {0, 0, -90}), 0.014f, 0.07f, 8);
  for (float z : {-0.012f, 0.012f}) m.sphere("knuckle", "bone", at({0.115f, 0, z}), 0.018f, 4, 8);
  m.ground();
  return m;
}

// A mop standing on its head: a 1.2 m wooden handle over a fringed head, its origin under the
// head (where it touches what it cleans).
Mesh mop() {
  Mesh m("mop");
  m.cylinder("handle", "wood", at({0, -0.5f, 0}), 0.014f, 1.1f, 8);
  m.box("head", "metal_dark", at({0, -0.52f, 0}), {0.22f, 0.04f, 0.06f});
  for (int i = 0; i < 7; ++i) {
    const float x = -0.09f + 0.03f * static_cast<float>(i);
    m.box("fringe", "fringe", at({x, -0.56f, 0}, {0, 0, (static_cast<float>(i) - 3) * 4.0f}), {0.022f, 0.08f, 0.05f});
  }
  m.ground();
  return m;
}

// The dog's bowl: a shallow red dish 0.4 m across; its inside floor is 0.035 m up.
Mesh dogBowl() {
  Mesh m("dog_bowl");
  m.frustum("dish", "shirt", at({0, -0.06f, 0}), 0.15f, 0.2f, 0.035f, 16);
  m.frustum("rim", "shirt", at({0, -0.025f, 0}), 0.2f, 0.21f, 0.02f, 16);
  m.cylinder("inside", "metal_dark", at({0, -0.0245f, 0}), 0.175f, 0.003f, 16);
  m.ground();
  return m;
}

// A flush ceiling light: a glowing dome under a white rose. 0.1 m tall; its top (y = 0.1)
// goes against the ceiling.
Mesh ceilingLamp() {
  Mesh m("ceiling_lamp");
  m.sphere("dome", "bulb_glass", at({0, 0.06f, 0}), 0.2f, 4, 14, {1, 0.25f, 1});
  m.cylinder("rose", "paint_white", at({0, 0.07f, 0}), 0.22f, 0.03f, 14);
  m.ground();
  return m;
}

// A pendant light: a cone shade with its bulb on a cord from a ceiling rose. 0.6 m tall.
Mesh pendantLamp() {
  Mesh m("pendant_lamp");
  m.frustum("shade", "shade", at({0, 0, 0}), 0.2f, 0.06f, 0.18f, 14);
  m.sphere("bulb", "bulb_glass", at({0, 0.05f, 0}), 0.05f, 4, 8);
  m.cylinder("cord", "black", at({0, 0.18f, 0}), 0.006f, 0.4f, 5);
  m.cylinder("rose", "paint_white", at({0, 0.58f, 0}), 0.06f, 0.02f, 10);
  m.ground();
  return m;
}

// A table lamp: weighted base, stem and a cone shade open at the bottom.
Mesh lamp() {
  Mesh m("lamp");
  m.cylinder("base", "metal_dark", at({0, 0, 0}), 0.08f, 0.025f, 12);
  m.cylinder("stem", "brass", at({0, 0.025f, 0}), 0.01f, 0.3f, 6);
  m.sphere("bulb", "bulb_glass", at({0, 0.33f, 0}), 0.03f, 4, 8);
  m.frustum("shade", "shade", at({0, 0.26f, 0}), 0.15f, 0.08f, 0.18f, 12);
  return m;
}

// A light bulb standing on its screw cap; the origin is the bottom of the cap.
Mesh bulb() {
  Mesh m("bulb");
  m.cylinder("cap", "brass", at({0, 0, 0}), 0.0135f, 0.024f, 10);
  m.frustum("neck", "bulb_glass", at({0, 0.024f, 0}), 0.014f, 0.022f, 0.018f, 10);
  m.sphere("glass", "bulb_glass", at({0, 0.068f, 0}), 0.03f, 6, 10, {1, 1.1f, 1});
  return m;
}

// A ring with two keys, lying flat.
Mesh keys() {
  Mesh m("keys");
  const int links = 8;
  for (int i = 0; i < links; ++i) {
    const float deg = 360.0f * static_cast<float>(i) / links;
    // Rotation comes first and the offset second, so the offset turns with it and the pieces
    // spread around a circle of radius 0.016. In the other order they would all turn on one spot.
    // Eight sides at that distance need about 0.0133 each to close, close to the 0.013 used.
    m.box("ring", "metal", at({}, {0, deg, 0}) * at({0.016f, 0.002f, 0}), {0.003f, 0.003f, 0.013f});
  }
  for (int k = 0; k < 2; ++k) {
    // Turns the key about the ring's centre, then moves it out along its own +Z to the ring's
    // radius. The parts below are placed in the key's frame and need no angles of their own.
    const Pose key = at({0, 0.002f, 0}, {0, k == 0 ? -20.0f : 35.0f, 0}) * at({0, 0, 0.016f});
    const char* mat = k == 0 ? "brass" : "metal";
    m.box("bow", mat, key * at({0, 0, 0.012f}), {0.024f, 0.003f, 0.022f});
    m.box("blade", mat, key * at({0, 0, 0.045f}), {0.008f, 0.003f, 0.045f});
    for (int t = 0; t < 3; ++t)
      m.box("tooth", mat, key * at({0.006f, 0, 0.04f + 0.011f * static_cast<float>(t)}), {0.005f, 0.003f, 0.005f});
  }
  return m;
}

}  // namespace

std::vector<Mesh> furnitureMeshes() { return {table(), chair(), bed(), door(), drawer(), oven(), ovenDoor(), keypadLock(), meat(), mop(), dogBowl(), ceilingLamp(), pendantLamp(), lamp(), bulb(), keys()}; }

}  // namespace assetgen
