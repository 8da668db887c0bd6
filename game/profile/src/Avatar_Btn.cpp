/*
 * Handles a tap on one picture of the avatar grid. Init connects the button to Working, either
 * directly or as the reward of an ad, and Working then goes through the manager's whole list so
 * that the old choice loses its frame as the new one gains it. The manager must have set
 * avatar_Manager and a distinct index on each button first.
 */
#include "game/profile/Avatar_Btn.h"

#include "engine/core/GameObject.h"
#include "game/ads/AdsFunctions.h"
#include "game/core/Data.h"
#include "game/core/Tweens.h"
#include "game/profile/Avatar_Manager.h"

namespace Tamsel {

void Avatar_Btn::Bind(eng::TypeBuilder<Avatar_Btn>& t) {
  t.field("selectedAvatar", &Avatar_Btn::selectedAvatar, "frame shown on the chosen avatar")
      .field("ads_Image", &Avatar_Btn::ads_Image, "marker on avatars that cost an ad")
      .field("avatarImage", &Avatar_Btn::avatarImage, "the avatar picture")
      .field("index", &Avatar_Btn::index, "position in the grid (set by the manager)")
      .field("getOn_Ads", &Avatar_Btn::getOn_Ads, "copy of the manager's getOn_Ads")
      .method("Working", &Avatar_Btn::Working);
}

void Avatar_Btn::Init() {
  if (!myButton) myButton = eng::Ref<eng::ui::Button>(getComponent<eng::ui::Button>());
  eng::Ref<Avatar_Btn> self(this);
  Data::ButtonFunc(myButton.get(), [self] {
    Avatar_Btn* b = self.get();
    if (!b) return;
    if (b->getOn_Ads) {
      // The reward can arrive long after the tap, so self is resolved again and the earlier
      // pointer b is not reused.
      AdsFunctions::ShowRewarded_Ad("Get_Avatars_Rwd", [self] {
        if (auto* again = self.get()) again->Working();
      });
    } else {
      b->Working();
    }
  });
}

void Avatar_Btn::Working() {
  Avatar_Manager* m = avatar_Manager.get();
  if (!m || m->avatar_Btns.empty()) return;
  for (const auto& ref : m->avatar_Btns) {
    Avatar_Btn* other = ref.get();
    if (!other) continue;
    const bool me = other->index == index;
    if (auto* sel = other->selectedAvatar.get()) sel->setActive(me);
    if (auto* ad = other->ads_Image.get()) ad->setActive(!me && getOn_Ads);
    // Other buttons only have their markers updated; what follows runs for the chosen one.
    if (!me) continue;
    if (auto* show = m->avatarShow.get(); show && avatarImage) show->sprite = avatarImage->sprite;
    if (auto* b = m->avatarBTn.get()) Tweens(world()).shakeScale(b->gameObject(), 1.0f, 0.6f, 10, 90, true);
    m->HandlePanel(false);
    Data::SetData_Int(Data::avatar, index);
    // Runs after the panel is closed and the index stored, so the hook finds the new choice in
    // Data. It is still inside the loop over avatar_Btns and must not rebuild that list.
    if (m->avatarAction) m->avatarAction();
  }
}

}  // namespace Tamsel
