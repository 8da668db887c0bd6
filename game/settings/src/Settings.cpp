/*
 * Keeps two stored ints, the toggles and the music playback in step. Start stores the defaults
 * once, then InitSettings loads both values and binds the widgets. From then on a change goes one
 * way: the setter stores the value, then calls its getter, which reads it back and updates the
 * toggle. The store is therefore the single source for what is shown.
 */
#include "game/settings/Settings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsFunctions.h"
#include "game/audio/AudioManager.h"
#include "game/core/Data.h"

namespace Tamsel {

namespace {
// Without an AudioManager the buttons still work, just silently.
void click(ClickType type) {
  if (auto* a = AudioManager::instance.get()) a->Play_AudioButton(type);
}
}  // namespace

void Settings::Bind(eng::TypeBuilder<Settings>& t) {
  t.field("settingsPanel", &Settings::settingsPanel, "the panel")
      .field("settingBtn", &Settings::settingBtn, "opens the panel")
      .field("doneBtn", &Settings::doneBtn, "closes the panel")
      .field("music", &Settings::music, "music on or off; its first child marks off")
      .field("sound", &Settings::sound, "sound effects on or off; its first child marks off")
      .method("Set_MusicGame", &Settings::Set_MusicGame)
      .method("Set_SoundsGame", &Settings::Set_SoundsGame);
}

void Settings::Start() {
  // The stored marker keeps later starts from writing the defaults again, so music the player
  // switched off stays off.
  if (Data::GetData_Int(kOnceKey) == 0) {
    Data::SetData_Int(Data::FileMusic, 1);
    Data::SetData_Int(Data::FileSound, 1);
    Data::SetData_Int(kOnceKey, 1);
  }
  InitSettings();
}

void Settings::InitSettings() {
  Get_MusicGame();
  Get_SoundsGame();
  Data::ToggleFunc(music.get(), [this](bool on) { Set_MusicGame(on); });
  Data::ToggleFunc(sound.get(), [this](bool on) { Set_SoundsGame(on); });
  Data::ButtonFunc(settingBtn.get(), [this] {
    AdsFunctions::Native("setting_mrec");
    if (auto* p = settingsPanel.get()) p->setActive(true);
    click(ClickType::SimpleButton);
  });
  Data::ButtonFunc(doneBtn.get(), [this] {
    AdsFunctions::HideNative();
    if (auto* p = settingsPanel.get()) p->setActive(false);
    click(ClickType::DoneButton);
  });
}

void Settings::showToggle(eng::ui::Toggle* toggle, bool on) {
  if (!toggle) return;
  // The listeners are bound after the first load, and a set to the value shown fires
  // nothing, so showing a value never stores it again.
  toggle->setIsOn(on);
  // A toggle without a child still takes the value but has no mark to update.
  if (toggle->transform().childCount() == 0) return;
  if (auto* img = toggle->transform().child(0)->gameObject().getComponent<eng::ui::Image>()) img->setAlpha(on ? 0.0f : 1.0f);
}

// Also passes the value to the AudioManager, so loading the panel's settings at start switches the
// background music to the stored choice.
void Settings::Get_MusicGame() {
  const bool on = Data::GetData_Int(Data::FileMusic) == 1;
  showToggle(music.get(), on);
  if (auto* a = AudioManager::instance.get()) a->BackGrounds_Music(on);
}

// Updates the toggle alone; unlike the music getter, it passes nothing to the AudioManager.
void Settings::Get_SoundsGame() { showToggle(sound.get(), Data::GetData_Int(Data::FileSound) == 1); }

// Must store before the getter runs, or the old value would be shown again. Switching off stores
// 0, the getter reads 0 == 1 as false, the mark goes to alpha 1 and the music is told to stop. The
// toggle already shows that value, so no second change event follows.
void Settings::Set_MusicGame(bool _status) {
  Data::SetData_Int(Data::FileMusic, _status ? 1 : 0);
  Get_MusicGame();
}

void Settings::Set_SoundsGame(bool _status) {
  Data::SetData_Int(Data::FileSound, _status ? 1 : 0);
  Get_SoundsGame();
}

}  // namespace Tamsel
