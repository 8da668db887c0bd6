// ControlSettings: the player's control preferences, kept in the key/value store (Prefs) so
// the settings menu and the input layer agree: look sensitivity per axis, inverted pitch and
// the left-handed layout (sticks and on-screen controls swap sides), and the frame-rate cap.
// The values in force live in the world's PlayerControls (input/PlayerControls.h).
#pragma once

namespace eng {

class PlayerControls;
class World;

struct ControlSettings {
  // Prefs keys.
  static constexpr const char* kLookSensitivityX = "LookSensX";  // float, multiplier
  static constexpr const char* kLookSensitivityY = "LookSensY";  // float, multiplier
  static constexpr const char* kInvertY = "InvertY";             // int, 0 or 1
  static constexpr const char* kLeftHanded = "LeftHanded";       // int, 0 or 1
  static constexpr const char* kFrameCap = "FrameCap";           // int: 30, 60 or 0 (no cap)

  float lookSensitivityX = 1;  // multiplies yaw from every look source
  float lookSensitivityY = 1;  // multiplies pitch from every look source
  bool invertY = false;        // pushing up looks down
  bool leftHanded = false;     // move on the right, look on the left
  int frameCap = 60;           // frames per second: 30, 60 or 0 for none

  // From Prefs; absent keys keep the defaults, sensitivities are kept to 0.05..10, and a
  // frame-rate cap other than 30, 60 or 0 reads as 60.
  static ControlSettings load();
  void save() const;
  // Puts these values in force (and bumps its revision), or reads the ones in force.
  void applyTo(PlayerControls& controls) const;
  static ControlSettings from(const PlayerControls& controls);
  // The world's PlayerControls, filled from Prefs when this makes it.
  static PlayerControls& inForce(World& world);
};

}  // namespace eng
