/*
 * Runs the controls part of the settings panel, joining its sliders, toggles and language button
 * to the engine's control settings, the Data store and the localisation service. The look, invert,
 * handedness and frame-cap setters copy the settings in force, change one value and give the copy
 * to commit, which saves it, applies it to the world and redraws. Captions and language bypass
 * commit and write to Data themselves. Each change ends in Refresh, which redraws the widgets from
 * the stored state and not from what the player touched.
 */
#include "game/settings/Settings_Controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/PlayerControls.h"
#include "engine/locale/Localisation.h"
#include "engine/platform/ControlSettings.h"
#include "game/audio/AudioManager.h"
#include "game/captions/Captions.h"
#include "game/core/Data.h"

namespace Tamsel {

namespace {

// A toggle's state without a change event; its first child's image is opaque while on.
void showCheck(eng::ui::Toggle* t, bool on) {
  if (!t) return;
  // With the event on, a redraw could run the setter that listens to this toggle, and that setter
  // calls Refresh again.
  t->setIsOn(on, false);
  if (t->transform().childCount() == 0) return;
  if (auto* img = t->transform().child(0)->gameObject().getComponent<eng::ui::Image>()) img->setAlpha(on ? 1.0f : 0.0f);
}

void click() {
  // Silent when the scene has no audio manager.
  if (auto* a = AudioManager::instance.get()) a->Play_AudioButton(ClickType::SimpleButton);
}

}  // namespace

void Settings_Controls::Bind(eng::TypeBuilder<Settings_Controls>& t) {
  t.field("lookX", &Settings_Controls::lookX, "look sensitivity, left and right")
      .field("lookY", &Settings_Controls::lookY, "look sensitivity, up and down")
      .field("lookXFill", &Settings_Controls::lookXFill, "filled bar of lookX")
      .field("lookYFill", &Settings_Controls::lookYFill, "filled bar of lookY")
      .field("lookXLabel", &Settings_Controls::lookXLabel, "value of lookX")
      .field("lookYLabel", &Settings_Controls::lookYLabel, "value of lookY")
      .field("invertY", &Settings_Controls::invertY, "pushing up looks down")
      .field("leftHanded", &Settings_Controls::leftHanded, "on-screen controls on the other sides")
      .field("captions", &Settings_Controls::captions, "the caption line of sound cues")
      .field("frameCaps", &Settings_Controls::frameCaps, "one toggle per frame-rate cap")
      .field("frameCapValues", &Settings_Controls::frameCapValues, "frames per second of each toggle; 0 for none")
      .field("language", &Settings_Controls::language, "steps to the next language")
      .field("languageName", &Settings_Controls::languageName, "the language in force, named in itself")
      .method("Refresh", &Settings_Controls::Refresh)
      .method("NextLanguage", &Settings_Controls::NextLanguage);
}

const std::string& Settings_Controls::captionsKey() { return Captions::settingKey; }

// Clamps first, then rounds to the nearest tenth: 1.27 becomes 12.7, then 13, then 1.3. Because
// rounding comes last, the limits must be whole tenths for the result to stay inside them.
float Settings_Controls::stepSensitivity(float value) {
  const float v = std::clamp(value, kMinSensitivity, kMaxSensitivity);
  return std::round(v * 10.0f) / 10.0f;
}

std::string Settings_Controls::sensitivityLabel(float value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1fx", static_cast<double>(value));
  return buf;
}

void Settings_Controls::Start() {
  // Draws the stored values before any listener is attached.
  Refresh();
  Data::SliderFunc(lookX.get(), [this](float v) { SetLookX(v); });
  Data::SliderFunc(lookY.get(), [this](float v) { SetLookY(v); });
  Data::ToggleFunc(invertY.get(), [this](bool on) { SetInvertY(on); });
  Data::ToggleFunc(leftHanded.get(), [this](bool on) { SetLeftHanded(on); });
  Data::ToggleFunc(captions.get(), [this](bool on) { SetCaptions(on); });
  // Stops at the shorter list, so a toggle without a value gets no callback.
  for (std::size_t i = 0; i < frameCaps.size() && i < frameCapValues.size(); ++i) {
    // Copied into the callback, so each toggle keeps its own cap after the loop has moved on.
    const int fps = frameCapValues[i];
    // A choice, not a switch: tapping the chosen one leaves it chosen.
    Data::ToggleFunc(frameCaps[i].get(), [this, fps](bool) { SetFrameCap(fps); });
  }
  Data::ButtonFunc(language.get(), [this] { NextLanguage(); });
}

std::string Settings_Controls::languageSelfName(const std::string& code) {
  static const std::pair<const char*, const char*> kNames[] = {
      {"en", "English"},  {"ru", "Русский"},  {"es", "Español"}, {"pt_BR", "Português (Brasil)"},
      {"de", "Deutsch"},  {"fr", "Français"}, {"tr", "Türkçe"},  {"ja", "日本語"},
  };
  // The match is exact: "pt_BR" gives its own name, while "pt-BR" falls through and is returned as
  // it came.
  for (const auto& [c, name] : kNames)
    if (code == c) return name;
  return code;
}

void Settings_Controls::NextLanguage() {
  click();
  auto& languages = eng::locale::Localisation::of(world());
  const std::vector<std::string> all = languages.languages();
  auto it = std::find(all.begin(), all.end(), languages.language());
  // Wraps from the last language to the first, and also starts at the first when the current one
  // is not in the list. The list must not be empty, since front() needs an element.
  const std::string next = it == all.end() || it + 1 == all.end() ? all.front() : *(it + 1);
  languages.setLanguage(next);
  // Stored so that startupLanguage can find it at the next boot, when no language option overrides
  // it.
  Data::SetData_String(Data::Language, next);
  Refresh();
}

void Settings_Controls::showSlider(const eng::Ref<eng::ui::Slider>& s, const eng::Ref<eng::ui::Image>& fill,
                                   const eng::Ref<eng::ui::Text>& label, float value) {
  if (auto* p = s.get()) {
    p->setValue(value, false);
    // Read back after setValue, because the bar needs the handle's new place as a fraction of the
    // slider's range.
    if (auto* f = fill.get()) f->setFillAmount(p->normalizedValue());
  }
  if (auto* l = label.get()) l->setText(sensitivityLabel(value));
}

void Settings_Controls::Refresh() {
  const eng::ControlSettings c = eng::ControlSettings::from(eng::ControlSettings::inForce(world()));
  showSlider(lookX, lookXFill, lookXLabel, c.lookSensitivityX);
  showSlider(lookY, lookYFill, lookYLabel, c.lookSensitivityY);
  showCheck(invertY.get(), c.invertY);
  showCheck(leftHanded.get(), c.leftHanded);
  // Only a stored 1 counts as on.
  showCheck(captions.get(), Data::GetData_Int(captionsKey()) == 1);
  for (std::size_t i = 0; i < frameCaps.size() && i < frameCapValues.size(); ++i)
    showCheck(frameCaps[i].get(), frameCapValues[i] == c.frameCap);
  if (auto* t = languageName.get()) t->setText(languageSelfName(eng::locale::Localisation::of(world()).language()));
}

void Settings_Controls::commit(const eng::ControlSettings& c) {
  c.save();
  // Must come before Refresh, which reads the settings in force and would otherwise put the
  // widgets back to the old value.
  c.applyTo(eng::ControlSettings::inForce(world()));
  Refresh();
}

void Settings_Controls::SetLookX(float value) {
  auto c = eng::ControlSettings::from(eng::ControlSettings::inForce(world()));
  // The handle snaps too: a drag to 1.27 stores 1.3, and the redraw moves the slider there.
  c.lookSensitivityX = stepSensitivity(value);
  commit(c);
}

void Settings_Controls::SetLookY(float value) {
  auto c = eng::ControlSettings::from(eng::ControlSettings::inForce(world()));
  c.lookSensitivityY = stepSensitivity(value);
  commit(c);
}

void Settings_Controls::SetInvertY(bool on) {
  auto c = eng::ControlSettings::from(eng::ControlSettings::inForce(world()));
  c.invertY = on;
  click();
  commit(c);
}

void Settings_Controls::SetLeftHanded(bool on) {
  auto c = eng::ControlSettings::from(eng::ControlSettings::inForce(world()));
  c.leftHanded = on;
  click();
  commit(c);
}

void Settings_Controls::SetFrameCap(int fps) {
  auto c = eng::ControlSettings::from(eng::ControlSettings::inForce(world()));
  // Only 30 and 0 pass unchanged; anything else becomes 60, so 45 and 120 both give 60. A toggle
  // with another value in frameCapValues would therefore never show as chosen.
  c.frameCap = fps == 30 || fps == 0 ? fps : 60;
  click();
  commit(c);
}

void Settings_Controls::SetCaptions(bool on) {
  // Captions are not part of ControlSettings, so this writes the same Data entry that Refresh
  // reads.
  Data::SetData_Int(captionsKey(), on ? 1 : 0);
  click();
  Refresh();
}

}  // namespace Tamsel
