// Data: the stored-key names, scene names and shared waits of the game, typed access to the
// key/value store, and the small helpers every gameplay component uses (binding one action
// to a widget, putting an object at a spawn point, the exclusive animator flag, shuffles).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace Tamsel {

class Data {
 public:
  // Stored keys. A key never written reads 0 or "".
  static inline const std::string coin = "coin";                // reserved
  static inline const std::string profileName = "PlayerName";   // string
  static inline const std::string avatar = "Avatar";            // int
  static inline const std::string tutorial = "Tutorial_";       // reserved
  static inline const std::string Mode = "ModeNumber_";         // int
  static inline const std::string TaskNumber = "TaskNumber_";   // int, reset when the gameplay scene starts
  static inline const std::string FileMusic = "Music_";         // int, 1 = music on
  static inline const std::string FileSound = "Sound_";         // int, 1 = effects on
  // float, game seconds of the fastest escape in a mode: BestTime(n) = "BestTime_<n>"; 0 or
  // unset = never escaped in that mode.
  static std::string BestTime(int mode) { return "BestTime_" + std::to_string(mode); }
  static inline const std::string Language = "Language_";       // string: "ru", "pt_BR"...; none: the system's

  static constexpr int LoadingTime = 3;  // seconds of loading screen before the gameplay scene
  static inline const std::string Scene_MainMenu = "MainMenu";
  static inline const std::string Scene_GamePlay = "GamePlay";
  static inline const std::string Scene_Controller = "Controller";

  // Shared game-time waits; routines await these instead of making their own.
  static inline const eng::WaitForSeconds waitHalf{0.5f};
  static inline const eng::WaitForSeconds wait1{1.0f};
  static inline const eng::WaitForSeconds wait2{2.0f};
  static inline const eng::WaitForSeconds wait3{3.0f};
  static inline const eng::WaitForSeconds wait5{5.0f};

  // Typed store access. None of these forces a write-out; the store is durable by itself.
  static int GetData_Int(const std::string& key);
  static void SetData_Int(const std::string& key, int value);
  static void UpdateData_Int(const std::string& key, int value);
  static void ResetData_Int(const std::string& key);
  static float GetData_Float(const std::string& key);
  static void SetData_Float(const std::string& key, float value);
  static void UpdateData_Float(const std::string& key, float value);
  static void ResetData_Float(const std::string& key);
  static std::string GetData_String(const std::string& key);
  static void SetData_String(const std::string& key, const std::string& value);
  static void ResetData_String(const std::string& key);

  // Each makes `action` the widget event's only run-time listener; scene-wired listeners
  // stay. A missing widget logs a warning and binds nothing.
  static void ButtonFunc(eng::ui::Button* button, std::function<void()> action);
  static void ButtonFunc(const std::vector<eng::Ref<eng::ui::Button>>& buttons, std::function<void()> action);
  static void ToggleFunc(eng::ui::Toggle* toggle, std::function<void(bool)> action);
  static void SliderFunc(eng::ui::Slider* slider, std::function<void(float)> action);
  static void InputField_Func(eng::ui::InputField* input, std::function<void(std::string)> action);

  // The ad badge of a button whose interstitial a remote flag switches: `_obj` (the button's
  // first child) is active exactly when `_status` (the flag) is on. `_rc` names the flag for
  // the reader; it has no effect. A missing object changes nothing.
  static void Rc_CheckAd(eng::GameObject* _obj, bool _status, const std::string& _rc);

  // Deactivates `obj`, moves it to the world pose of `newTransform` and activates it again, so
  // its disable and enable handlers run even when it was active. With `status` false it ends
  // inactive.
  static void SpawnFunc(eng::GameObject* obj, const eng::Transform* newTransform, bool status = true);

  // Makes `animName` the only raised bool parameter; writes only the parameters that change.
  static void HandleAnimationBool(eng::Animator* anim, const std::string& animName);

  // Fisher-Yates from the end with the engine's random source.
  template <class T>
  static void ShuffleList(std::vector<T>& list) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
      int k = eng::Random::Range(0, n);
      --n;
      std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
    }
  }
  template <class T>
  static void ShuffleArray(std::vector<T>& array) {
    ShuffleList(array);
  }

  // Removes and returns the first element; T{} and no change for a missing or empty list.
  template <class T>
  static T DequeueFromList(std::vector<T>* list) {
    if (!list || list->empty()) return T{};
    T first = std::move(list->front());
    list->erase(list->begin());
    return first;
  }
  // Returns the first element and replaces the caller's array by a new one without it;
  // T{} and no change for a missing or empty array.
  template <class T>
  static T DequeueFromArray(std::vector<T>* array) {
    if (!array || array->empty()) return T{};
    T first = (*array)[0];
    *array = std::vector<T>(array->begin() + 1, array->end());
    return first;
  }
};

}  // namespace Tamsel
