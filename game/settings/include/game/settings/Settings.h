// Settings: the menu's settings panel: background music and sound effects, each an on/off
// toggle stored as an int (1 on; any other value reads as off) and applied at once. Both are
// on after a new installation. Each toggle's first child carries an image that marks the off
// state. Opening the panel shows the "setting_mrec" MREC.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace Tamsel {

class Settings : public eng::Component {
 public:
  static inline const std::string kOnceKey = "Once_InitSettings";

  eng::Ref<eng::GameObject> settingsPanel;
  eng::Ref<eng::ui::Button> settingBtn;
  eng::Ref<eng::ui::Button> doneBtn;
  eng::Ref<eng::ui::Toggle> music;
  eng::Ref<eng::ui::Toggle> sound;

  void Start() override;

  void InitSettings();
  void Get_MusicGame();
  void Get_SoundsGame();
  void Set_MusicGame(bool _status);
  void Set_SoundsGame(bool _status);

  // Shows `on` on a toggle without a change event, and its first child's image at alpha 0
  // (on) or 1 (off); the other colour channels stay.
  static void showToggle(eng::ui::Toggle* toggle, bool on);

  static void Bind(eng::TypeBuilder<Settings>& t);
};

}  // namespace Tamsel
