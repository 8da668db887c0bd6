// MainMenu: the main menu's wiring: play opens the mode selection, a mode starts GamePlay
// (mode 0 is free, every other mode needs a rewarded ad), back returns to the menu page, a
// quit confirmation, and the privacy panel, shown by itself once per installation and again
// from its button. Each step asks the ad facade for its placement; remote flags switch the
// interstitials and the ad icons (each such button's first child).
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Tamsel {

class MainMenu : public eng::Component {
 public:
  static inline const std::string kPrivacyOnceKey = "First_Init_PrivacyFunc";

  eng::Ref<eng::GameObject> loading;
  eng::Ref<eng::GameObject> mainMenu;
  eng::Ref<eng::GameObject> modeSelection;
  eng::Ref<eng::GameObject> privacyPanel;
  eng::Ref<eng::ui::Button> playBtn;
  eng::Ref<eng::ui::Button> backToMenu;
  eng::Ref<eng::ui::Button> privacyBtn;
  eng::Ref<eng::ui::Button> agreeBtn;  // the scene binds its click to AgreeFunc
  std::vector<eng::Ref<eng::ui::Button>> modes;
  // One label per mode, by the same index: "Best m:ss" from "BestTime_<mode>", hidden for a
  // mode never escaped in.
  std::vector<eng::Ref<eng::ui::Text>> bestTimes;
  std::string privacyLink;
  eng::Ref<eng::ui::Button> quit_Btn;
  eng::Ref<eng::GameObject> quit_Panel;
  eng::Ref<eng::ui::Button> yes_QBtn;
  eng::Ref<eng::ui::Button> no_QBtn;

  void Start() override;

  void PlayFunc();
  void Back_MenuFunc();
  void LoadGamePlayFunc(int _index);
  void Init_Quit();
  void Init_PrivacyFunc();
  void AgreeFunc();
  void LinkPrivacy();

  static void Bind(eng::TypeBuilder<MainMenu>& t);

 private:
  void setActive(const eng::Ref<eng::GameObject>& o, bool on);
  void showBestTimes();
  // The loading panel, then GamePlay after Data.LoadingTime real seconds.
  void loadGamePlayLater();
};

}  // namespace Tamsel
