// Avatar_Manager: the player's avatar picture. It builds the picker's grid (one Avatar_Btn per
// picture, copied from the template), shows the stored avatar on its own button, and opens
// and closes the picker with the "Avatar_mrec" MREC. With getOn_Ads set, every choice is paid
// with a rewarded ad (a reward never unlocks an avatar for good). The first-play flow hooks
// avatarAction and doneBtn, and restores them with Init_Wiring.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Tamsel {

class Avatar_Btn;

class Avatar_Manager : public eng::Component {
 public:
  static inline const std::string kOnceKey = "Once_Avatar_Manager";

  eng::Ref<eng::ui::Button> avatarBTn;  // opens the picker; shaken after a choice
  eng::Ref<eng::ui::Image> avatarShow;  // the current avatar picture
  eng::Ref<eng::GameObject> avatarPanel;
  eng::Ref<eng::GameObject> contentPanel;  // parent of the generated buttons
  eng::Ref<Avatar_Btn> prefebBtn;          // template, copied once per picture
  eng::Ref<eng::ui::Button> doneBtn;       // closes the picker; its first child is the ad icon
  std::string defaultSprites;              // kept for the scene; not used
  std::vector<std::string> avatarSprites;  // picture names; the index is the avatar number
  std::vector<eng::Ref<Avatar_Btn>> avatar_Btns;
  bool getOn_Ads = false;
  int columns = 3;         // grid columns
  float cellSpacing = 12;  // canvas units between grid cells
  std::function<void()> avatarAction;  // after each choice

  void Awake() override;
  void Start() override { Init_Wiring(); }

  void Init_Avatar_Manager();
  // The start-up wiring: the avatar button opens the picker, done closes it (and shows
  // "Inter_Avatar" when its flag is on). Also run to restore them after first play.
  void Init_Wiring();
  void HandlePanel(bool _status);

  static void Bind(eng::TypeBuilder<Avatar_Manager>& t);

 private:
  Avatar_Btn* copyTemplate(int index);
};

}  // namespace Tamsel
