// Profile_Manager: the player's display name in the menu and its editor. A new installation
// is called "Adam". The editor accepts 1 to 10 characters, counted in UTF-16 units (a
// character outside the Basic Multilingual Plane, most emoji, counts two); the done button
// stays disabled otherwise, so an invalid name is never stored. No trimming: spaces count.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Tamsel {

class Profile_Manager : public eng::Component {
 public:
  static constexpr int kMaxNameLength = 10;  // UTF-16 units
  static inline const std::string kDefaultName = "Adam";
  static inline const std::string kOnceKey = "OnceProfile_";

  eng::Ref<eng::ui::Button> profile_Btn;
  eng::Ref<eng::ui::Text> nameDisplay;
  eng::Ref<eng::GameObject> profilePanel;
  eng::Ref<eng::ui::InputField> inputName;
  eng::Ref<eng::ui::Button> done_Btn;  // its first child is the ad icon
  eng::Ref<eng::ui::Text> emptyNameAlert;
  eng::Ref<eng::ui::Text> exceedNameAlert;

  void Start() override;

  // Stores the default name once per installation, hides the alerts, shows the stored name.
  void Initialization();
  // Opens (true) or closes the editor; done starts disabled until a name is typed.
  void LoadProfile_Panel(bool _status);
  // Checks `_name`: the alerts and the done button follow it.
  void WrittingName(const std::string& _name);
  void SaveProfile();

  // True for 1..10 UTF-16 units.
  static bool validName(std::string_view name);
  const std::string& nameNow() const { return nameNow_; }

  static void Bind(eng::TypeBuilder<Profile_Manager>& t);

 private:
  void openEditor();
  std::string nameNow_;
};

}  // namespace Tamsel
