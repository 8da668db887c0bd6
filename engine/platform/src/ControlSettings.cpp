/*
 * Carries the settings between the key/value store, this plain struct and the world's live
 * PlayerControls. Only load() checks ranges; save(), applyTo() and from() copy values as they
 * stand. Applying does not store anything, and saving does not change what is in force.
 */
#include "engine/platform/ControlSettings.h"

#include <algorithm>

#include "engine/input/PlayerControls.h"
#include "engine/storage/KeyValueStore.h"

namespace eng {

ControlSettings ControlSettings::load() {
  ControlSettings c;
  auto sens = [](const char* key, float fallback) {
    // A stored 20 reads as 10 and a stored 0 as 0.05.
    return Prefs::HasKey(key) ? std::clamp(Prefs::GetFloat(key, fallback), 0.05f, 10.0f) : fallback;
  };
  c.lookSensitivityX = sens(kLookSensitivityX, c.lookSensitivityX);
  c.lookSensitivityY = sens(kLookSensitivityY, c.lookSensitivityY);
  c.invertY = Prefs::GetInt(kInvertY, 0) != 0;
  c.leftHanded = Prefs::GetInt(kLeftHanded, 0) != 0;
  const int cap = Prefs::GetInt(kFrameCap, 60);
  // 60 needs no test because it is the fallback: 45 also becomes 60.
  c.frameCap = cap == 30 || cap == 0 ? cap : 60;
  return c;
}

void ControlSettings::save() const {
  Prefs::SetFloat(kLookSensitivityX, lookSensitivityX);
  Prefs::SetFloat(kLookSensitivityY, lookSensitivityY);
  Prefs::SetInt(kInvertY, invertY ? 1 : 0);
  Prefs::SetInt(kLeftHanded, leftHanded ? 1 : 0);
  Prefs::SetInt(kFrameCap, frameCap);
}

void ControlSettings::applyTo(PlayerControls& c) const {
  c.lookSensitivityX = lookSensitivityX;
  c.lookSensitivityY = lookSensitivityY;
  c.invertY = invertY;
  c.leftHanded = leftHanded;
  c.frameCap = frameCap;
  // Called last, so the new revision covers all five values.
  c.changed();
}

PlayerControls& ControlSettings::inForce(World& world) {
  // An existing PlayerControls is returned untouched, so stored values never overwrite changes
  // made during play.
  if (auto* c = world.service<PlayerControls>()) return *c;
  auto& c = PlayerControls::of(world);
  load().applyTo(c);
  return c;
}

ControlSettings ControlSettings::from(const PlayerControls& c) {
  ControlSettings s;
  s.lookSensitivityX = c.lookSensitivityX;
  s.lookSensitivityY = c.lookSensitivityY;
  s.invertY = c.invertY;
  s.leftHanded = c.leftHanded;
  s.frameCap = c.frameCap;
  return s;
}

}  // namespace eng
