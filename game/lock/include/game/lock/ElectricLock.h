// ElectricLock: the keypad panel of the main door's electric lock, reached as
// GameManager::electricLock. AssignLock_Task opens it for a code; the player types digits
// (the key at index i of lockKeys enters i) and confirms. The typed text must equal the
// code's decimal text, so a typed leading zero never matches. Typed digits survive closing
// and reopening the panel; only a confirm clears them. A rewarded ad reveals the code.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Tamsel {

class AudioManager;

class ElectricLock : public eng::Component {
 public:
  using Action = std::function<void()>;

  eng::Ref<eng::GameObject> LockPanel;
  eng::Ref<eng::ui::Button> showPass_Ad;   // offers the code for a rewarded ad
  eng::Ref<eng::GameObject> passBar;       // shows the code once revealed
  eng::Ref<eng::ui::Text> pass;            // the code, in decimal, inside passBar
  std::vector<eng::Ref<eng::ui::Button>> lockKeys;  // index = digit
  eng::Ref<eng::ui::Button> removeLastDigit;
  eng::Ref<eng::ui::Button> doneBtn;
  eng::Ref<eng::ui::Button> crossBtn;
  eng::Ref<eng::ui::Text> showTypedPass;
  std::int32_t password = 0;  // the code expected now
  Action actionComp;          // run when the right code is confirmed
  // Where the keypad's sounds are heard from: the handle that opened it (set by the handle;
  // none: plain stereo).
  eng::Ref<eng::GameObject> keypadAt;

  const std::string& typed() const { return typedPassword; }

  // Closes the panel and binds the keys.
  void Start() override;
  // Binds each key to EnterNumber with its index, the delete, confirm and cross buttons.
  void Init_ElectricLock();
  // Appends the digit `_index` (no limit on the length).
  void EnterNumber(int _index);
  // Opens the keypad for `_pass` with the code bar hidden and the reveal offer shown;
  // `_action` runs on success. The typed digits stay.
  void AssignLock_Task(std::int32_t _pass, Action _action);
  // Binds the reveal button to the prompt "Show Password" with the MREC
  // "Show_password_mrec"; accept asks for "Get_Password_Rwd" (reward: the code bar shown,
  // the offer hidden); close may show "Inter_Show_Password_cls" when its remote flag is on.
  void Init_HintPass();

  static void Bind(eng::TypeBuilder<ElectricLock>& t);

 private:
  void RemoveLastDigit();
  void CheckPassword();
  void showTyped();
  void keySound(eng::AudioClipRef AudioManager::*clip) const;

  std::string typedPassword;
};

}  // namespace Tamsel
