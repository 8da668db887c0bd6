// FirstPlay: the first launch's walk through the profile, armed once per installation
// ("Once_FirstPlay"). Closing the privacy panel leads, after 3 s of loading, to the avatar
// picker; an avatar choice (or done) leads, after 3 s more, to the name editor.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace Tamsel {

class MainMenu;
class Avatar_Manager;
class Profile_Manager;

class FirstPlay : public eng::Component {
 public:
  static inline const std::string kOnceKey = "Once_FirstPlay";

  eng::Ref<MainMenu> menuManager;  // not used
  eng::Ref<Avatar_Manager> avatar_Manager;
  eng::Ref<Profile_Manager> profile_Manager;
  eng::Ref<eng::GameObject> loading;
  eng::Ref<eng::ui::Button> closeBtn;  // closes the privacy panel on the first launch

  void Start() override;
  void PrivacyEnd();
  void profileFunc();

  static void Bind(eng::TypeBuilder<FirstPlay>& t);

 private:
  eng::Routine privacyEndRoutine();
  void openProfile();
};

}  // namespace Tamsel
