// PlayerControls: the player's control preferences in force in this world, read every frame
// by the input sources (the input router, the on-screen look pad), the on-screen layout
// (HandedLayout) and the game loop (the frame-rate cap). The settings menu changes them and
// bumps `revision`, so each reader applies a change at once. They are stored by
// ControlSettings (platform/ControlSettings.h), which fills this service at boot.
#pragma once
#include <cstdint>

#include "engine/core/World.h"

namespace eng {

class PlayerControls : public WorldService {
 public:
  float lookSensitivityX = 1;  // multiplies yaw from every look source
  float lookSensitivityY = 1;  // multiplies pitch from every look source
  bool invertY = false;        // pushing up looks down
  bool leftHanded = false;     // move on the right, look and act on the left
  int frameCap = 60;           // frames per second: 30, 60, or 0 for no cap beyond vsync
  // Bumped on every change; readers compare it with the one they last applied.
  std::uint64_t revision = 1;

  void changed() { ++revision; }
  // Degrees of look for a drag or stick offset of `degrees`, after sensitivity and invert.
  float yaw(float degrees) const { return degrees * lookSensitivityX; }
  float pitch(float degrees) const { return degrees * lookSensitivityY * (invertY ? -1.0f : 1.0f); }

  // The world's controls, added (with the defaults) on first use.
  static PlayerControls& of(World& world);
};

}  // namespace eng
