/*
 * Steps a new player through avatar and name by chaining callbacks, with the loading panel shown
 * across each wait. Start hooks the close button, PrivacyEnd opens the avatar picker after the
 * first wait and hooks its outcomes to profileFunc, and profileFunc schedules openProfile. Without
 * an avatar manager the chain ends after the first wait.
 */
#include "game/menu/FirstPlay.h"

#include "ads/remote/QuarnRemoteConfig.h"
#include "engine/core/GameObject.h"
#include "game/ads/AdsFunctions.h"
#include "game/core/Data.h"
#include "game/core/Tweens.h"
#include "game/menu/MainMenu.h"
#include "game/profile/Avatar_Manager.h"
#include "game/profile/Profile_Manager.h"

namespace Tamsel {

void FirstPlay::Bind(eng::TypeBuilder<FirstPlay>& t) {
  t.field("menuManager", &FirstPlay::menuManager, "the menu (not used)")
      .field("avatar_Manager", &FirstPlay::avatar_Manager, "the avatar picker")
      .field("profile_Manager", &FirstPlay::profile_Manager, "the name editor")
      .field("loading", &FirstPlay::loading, "the loading panel")
      .field("closeBtn", &FirstPlay::closeBtn, "closes the privacy panel on the first launch")
      .method("PrivacyEnd", &FirstPlay::PrivacyEnd)
      .method("profileFunc", &FirstPlay::profileFunc);
}

void FirstPlay::Start() {
  // Any nonzero value means already armed; the 5 stored below has no other role here.
  if (Data::GetData_Int(kOnceKey) != 0) return;
  Data::ButtonFunc(closeBtn.get(), [this] { PrivacyEnd(); });
  // Armed on this launch only, even if the panel is never closed.
  Data::SetData_Int(kOnceKey, 5);
}

void FirstPlay::PrivacyEnd() { startRoutine(privacyEndRoutine()); }

eng::Routine FirstPlay::privacyEndRoutine() {
  // Keeps a second click from starting another routine during the wait.
  if (auto* b = closeBtn.get()) b->onClick.removeAllListeners();
  if (auto* l = loading.get()) l->setActive(true);
  co_await Data::wait3;
  if (auto* l = loading.get()) l->setActive(false);
  Avatar_Manager* avatars = avatar_Manager.get();
  if (!avatars) co_return;
  avatars->HandlePanel(true);
  // Never removed: any later pick in this scene opens the name editor too.
  auto before = avatars->avatarAction;
  eng::Ref<FirstPlay> self(this);
  avatars->avatarAction = [before, self] {
    // The earlier action is wrapped, not replaced, so whatever the picker already did on a choice
    // still happens first.
    if (before) before();
    if (auto* f = self.get()) f->profileFunc();
  };
  Data::ButtonFunc(avatars->doneBtn.get(), [self] {
    if (auto* f = self.get()) f->profileFunc();
    if (QuarnRemoteConfig::Inter_Avatar)
      if (auto* facade = AdsFunctions::instance.get()) facade->ShowAd("Inter_Avatar");
  });
}

void FirstPlay::profileFunc() {
  if (auto* a = avatar_Manager.get()) a->HandlePanel(false);
  if (auto* l = loading.get()) l->setActive(true);
  eng::Ref<FirstPlay> self(this);
  Tweens(world()).delayedCall(3.0f, [self] {
    if (auto* f = self.get()) f->openProfile();
  }).setUpdate(true);
}

void FirstPlay::openProfile() {
  if (auto* a = avatar_Manager.get()) a->Init_Wiring();
  // Hidden before the editor is checked, so a missing editor does not leave the loading panel up.
  if (auto* l = loading.get()) l->setActive(false);
  const std::string name = Data::GetData_String(Data::profileName);
  Profile_Manager* p = profile_Manager.get();
  if (!p) return;
  p->LoadProfile_Panel(true);
  if (auto* in = p->inputName.get()) in->setText(name);
  p->WrittingName(name);
  // Comes after the loading panel is hidden, because a panel with Loading on it hides the MREC
  // when disabled.
  AdsFunctions::Native("Profile_mrec");
}

}  // namespace Tamsel
