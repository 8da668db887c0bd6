/*
 * Wraps the engine's key/value store in typed calls and gathers small scene helpers. The store
 * calls pass straight through to Prefs. The widget helpers share one pattern, a null check with a
 * warning and then clear and add, so a repeated call replaces the earlier action instead of
 * stacking a second one. Rc_CheckAd, SpawnFunc and HandleAnimationBool skip a null target without
 * logging.
 */
#include "game/core/Data.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace Tamsel {

using eng::Prefs;

int Data::GetData_Int(const std::string& key) { return Prefs::GetInt(key); }
void Data::SetData_Int(const std::string& key, int value) { Prefs::SetInt(key, value); }
// Adds to the stored number instead of replacing it: with 5 stored, passing -2 leaves 3. A key
// never written counts from 0.
void Data::UpdateData_Int(const std::string& key, int value) { Prefs::SetInt(key, Prefs::GetInt(key) + value); }
// Writes 0 instead of removing the key; readers get the same 0 as for a key never written.
void Data::ResetData_Int(const std::string& key) { Prefs::SetInt(key, 0); }
float Data::GetData_Float(const std::string& key) { return Prefs::GetFloat(key); }
void Data::SetData_Float(const std::string& key, float value) { Prefs::SetFloat(key, value); }
void Data::UpdateData_Float(const std::string& key, float value) { Prefs::SetFloat(key, Prefs::GetFloat(key) + value); }
void Data::ResetData_Float(const std::string& key) { Prefs::SetFloat(key, 0); }
std::string Data::GetData_String(const std::string& key) { return Prefs::GetString(key); }
void Data::SetData_String(const std::string& key, const std::string& value) { Prefs::SetString(key, value); }
void Data::ResetData_String(const std::string& key) { Prefs::SetString(key, ""); }

void Data::ButtonFunc(eng::ui::Button* button, std::function<void()> action) {
  if (!button) {
    eng::Log::warning("ButtonFunc: Button reference is null!");
    return;
  }
  button->onClick.removeAllListeners();
  button->onClick.addListener(std::move(action));
}

void Data::ButtonFunc(const std::vector<eng::Ref<eng::ui::Button>>& buttons, std::function<void()> action) {
  if (buttons.empty()) {
    eng::Log::warning("Buttons are empty...");
    return;
  }
  // Each button gets its own copy of the action, since the single-button overload moves its
  // argument into the listener. A null entry logs its warning and the remaining buttons are still
  // bound.
  for (auto& b : buttons) ButtonFunc(b.get(), action);
}

void Data::ToggleFunc(eng::ui::Toggle* toggle, std::function<void(bool)> action) {
  if (!toggle) {
    eng::Log::warning("ToggleFunc: Toggle reference is null!");
    return;
  }
  toggle->onValueChanged.removeAllListeners();
  toggle->onValueChanged.addListener(std::move(action));
}

void Data::SliderFunc(eng::ui::Slider* slider, std::function<void(float)> action) {
  if (!slider) {
    eng::Log::warning("SliderFunc: Slider reference is null!");
    return;
  }
  slider->onValueChanged.removeAllListeners();
  slider->onValueChanged.addListener(std::move(action));
}

void Data::InputField_Func(eng::ui::InputField* input, std::function<void(std::string)> action) {
  if (!input) {
    eng::Log::warning("InputField_Func: InputField reference is null!");
    return;
  }
  input->onValueChanged.removeAllListeners();
  input->onValueChanged.addListener(std::move(action));
}

void Data::Rc_CheckAd(eng::GameObject* _obj, bool _status, const std::string&) {
  if (_obj) _obj->setActive(_status);
}

void Data::SpawnFunc(eng::GameObject* obj, const eng::Transform* newTransform, bool status) {
  if (!obj || !newTransform) return;
  obj->setActive(false);
  // Moved while inactive, so the enable handlers that follow already see the new pose.
  obj->transform().setPositionAndRotation(newTransform->position(), newTransform->rotation());
  obj->setActive(status);
}

void Data::HandleAnimationBool(eng::Animator* anim, const std::string& animName) {
  if (!anim || anim->parameterCount() == 0) return;
  // Copy the names: setBool must not invalidate what we walk.
  std::vector<std::string> names;
  for (auto& p : anim->parameters()) names.push_back(p.name);
  for (auto& n : names) {
    // With "Idle" raised and "Run" asked for, Idle goes false and Run true. A name that no
    // parameter has lowers every raised flag.
    bool target = n == animName;
    if (anim->getBool(n) != target) anim->setBool(n, target);
  }
}

}  // namespace Tamsel
