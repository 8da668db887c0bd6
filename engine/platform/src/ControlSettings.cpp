#include "engine/platform/ControlSettings.h"

#include <algorithm>

#include "engine/storage/KeyValueStore.h"

namespace eng {

ControlSettings ControlSettings::load() {
  ControlSettings c;
  auto sens = [](const char* key, float fallback) {
    return Prefs::HasKey(key) ? std::clamp(Prefs::GetFloat(key, fallback), 0.05f, 10.0f) : fallback;
  };
  c.lookSensitivityX = sens(kLookSensitivityX, c.lookSensitivityX);
  c.lookSensitivityY = sens(kLookSensitivityY, c.lookSensitivityY);
  c.invertY = Prefs::GetInt(kInvertY, 0) != 0;
  c.leftHanded = Prefs::GetInt(kLeftHanded, 0) != 0;
  return c;
}

void ControlSettings::save() const {
  Prefs::SetFloat(kLookSensitivityX, lookSensitivityX);
  Prefs::SetFloat(kLookSensitivityY, lookSensitivityY);
  Prefs::SetInt(kInvertY, invertY ? 1 : 0);
  Prefs::SetInt(kLeftHanded, leftHanded ? 1 : 0);
}

}  // namespace eng
