// Avatar_Btn: one button of the avatar grid. The manager fills it in and calls Init; a tap
// applies the choice (Working), through a rewarded ad when getOn_Ads is set.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Tamsel {

class Avatar_Manager;

class Avatar_Btn : public eng::Component {
 public:
  eng::Ref<eng::GameObject> selectedAvatar;  // frame on the chosen avatar
  eng::Ref<eng::GameObject> ads_Image;       // marker on avatars that cost an ad
  eng::Ref<eng::ui::Image> avatarImage;
  int index = 0;
  eng::Ref<Avatar_Manager> avatar_Manager;
  bool getOn_Ads = false;

  void Init();
  // Applies this button's avatar: marks, the shown picture, the shake, closes the picker,
  // stores the index and invokes the manager's avatarAction.
  void Working();

  static void Bind(eng::TypeBuilder<Avatar_Btn>& t);

 private:
  eng::Ref<eng::ui::Button> myButton;
};

}  // namespace Tamsel
