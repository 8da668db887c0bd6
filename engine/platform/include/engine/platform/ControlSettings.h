// ControlSettings: the player's control preferences, kept in the key/value store (Prefs) so
// the settings menu and the input layer agree: look sensitivity per axis, inverted pitch and
// the left-handed layout (sticks and on-screen controls swap sides).
#pragma once

namespace eng {

struct ControlSettings {
  // Prefs keys.
  static constexpr const char* kLookSensitivityX = "LookSensX";  // float, multiplier
  static constexpr const char* kLookSensitivityY = "LookSensY";  // float, multiplier
  static constexpr const char* kInvertY = "InvertY";             // int, 0 or 1
  static constexpr const char* kLeftHanded = "LeftHanded";       // int, 0 or 1

  float lookSensitivityX = 1;  // multiplies yaw from every look source
  float lookSensitivityY = 1;  // multiplies pitch from every look source
  bool invertY = false;        // pushing up looks down
  bool leftHanded = false;     // move on the right, look on the left

  // From Prefs; absent keys keep the defaults, and sensitivities are kept to 0.05..10.
  static ControlSettings load();
  void save() const;
};

}  // namespace eng
