/*
 * Lets the player edit a display name and stores it once it passes the length check. Start
 * prepares the stored name and wires the input, open and done controls. Each edit goes through
 * WrittingName, which keeps the text in nameNow_ and sets the alerts and the done button;
 * SaveProfile checks that text again, closes the editor, stores the name and types it out on the
 * menu label.
 */
#include "game/profile/Profile_Manager.h"

#include "ads/remote/QuarnRemoteConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Utf8.h"
#include "game/ads/AdsFunctions.h"
#include "game/audio/AudioManager.h"
#include "game/core/Data.h"
#include "game/core/Tweens.h"

namespace Tamsel {

namespace {
void click(ClickType type) {
  if (auto* a = AudioManager::instance.get()) a->Play_AudioButton(type);
}
void show(const eng::Ref<eng::ui::Text>& t, bool on) {
  if (auto* p = t.get()) p->gameObject().setActive(on);
}
}  // namespace

void Profile_Manager::Bind(eng::TypeBuilder<Profile_Manager>& t) {
  t.field("profile_Btn", &Profile_Manager::profile_Btn, "opens the name editor")
      .field("nameDisplay", &Profile_Manager::nameDisplay, "shows the stored name")
      .field("profilePanel", &Profile_Manager::profilePanel, "the editor panel")
      .field("inputName", &Profile_Manager::inputName, "the name being edited")
      .field("done_Btn", &Profile_Manager::done_Btn, "saves; its first child is the ad icon")
      .field("emptyNameAlert", &Profile_Manager::emptyNameAlert, "shown while the name is empty")
      .field("exceedNameAlert", &Profile_Manager::exceedNameAlert, "shown while the name is too long")
      .method("SaveProfile", &Profile_Manager::SaveProfile)
      .method("LoadProfile_Panel", &Profile_Manager::LoadProfile_Panel);
}

bool Profile_Manager::validName(std::string_view name) {
  // Counted in UTF-16 units and not in bytes: "Adam" is 4, five emoji of two units each make 10
  // and pass, a sixth makes 12 and fails.
  const int n = eng::ui::utf8::countUtf16(name);
  return n >= 1 && n <= kMaxNameLength;
}

void Profile_Manager::Start() {
  Initialization();
  Data::InputField_Func(inputName.get(), [this](std::string s) { WrittingName(s); });
  Data::ButtonFunc(profile_Btn.get(), [this] { openEditor(); });
  Data::ButtonFunc(done_Btn.get(), [this] { SaveProfile(); });
  if (auto* d = done_Btn.get(); d && d->transform().childCount() > 0)
    Data::Rc_CheckAd(&d->transform().child(0)->gameObject(), QuarnRemoteConfig::Inter_User_profile, "Inter_User_profile");
}

void Profile_Manager::Initialization() {
  // The flag limits the default to the first run, so a name saved later is not overwritten at the
  // next start.
  if (Data::GetData_Int(kOnceKey) == 0) {
    Data::SetData_String(Data::profileName, kDefaultName);
    Data::SetData_Int(kOnceKey, 1);
  }
  show(emptyNameAlert, false);
  show(exceedNameAlert, false);
  if (auto* t = nameDisplay.get()) t->setText(Data::GetData_String(Data::profileName));
}

void Profile_Manager::openEditor() {
  const std::string name = Data::GetData_String(Data::profileName);
  LoadProfile_Panel(true);
  if (auto* in = inputName.get()) in->setText(name);
  // LoadProfile_Panel has just disabled done and shown the empty alert; this call sets both to
  // match the stored name, whether or not setText reports a change.
  WrittingName(name);
  AdsFunctions::Native("Profile_mrec");
}

void Profile_Manager::LoadProfile_Panel(bool _status) {
  // Opening and closing both reset the editor to its empty-name state, so a caller that opens it
  // with a name in place must run WrittingName afterwards.
  if (auto* d = done_Btn.get()) d->interactable = false;
  show(emptyNameAlert, true);
  if (auto* p = profilePanel.get()) p->setActive(_status);
  // Only opening clicks here; SaveProfile plays its own click before it closes the panel.
  if (_status) click(ClickType::SimpleButton);
}

void Profile_Manager::WrittingName(const std::string& _name) {
  // Kept even when the name is not valid, which is why SaveProfile checks it again before storing.
  nameNow_ = _name;
  const int n = eng::ui::utf8::countUtf16(_name);
  // At most one alert shows: 0 units gives the empty one, 11 or more the too-long one, and 1 to 10
  // neither.
  show(emptyNameAlert, n == 0);
  show(exceedNameAlert, n > kMaxNameLength);
  if (auto* d = done_Btn.get()) d->interactable = validName(_name);
}

void Profile_Manager::SaveProfile() {
  // The done button is disabled for a bad name; a call from elsewhere keeps the stored one.
  if (!validName(nameNow_)) return;
  click(ClickType::SimpleButton);
  LoadProfile_Panel(false);
  AdsFunctions::HideNative();
  if (QuarnRemoteConfig::Inter_User_profile)
    if (auto* f = AdsFunctions::instance.get()) f->ShowAd("Inter_User_profile");
  Data::SetData_String(Data::profileName, nameNow_);
  auto* display = nameDisplay.get();
  // The name is already stored by now; without a label only the typing effect and the shake after
  // it are skipped.
  if (!display) return;
  // The typing lasts one second, in which the label or the button may go away, so the callbacks
  // hold Refs and check them at each use.
  eng::Ref<eng::ui::Text> ref(display);
  eng::Ref<eng::ui::Button> button = profile_Btn;
  eng::World* w = &world();
  auto tw = Tweens(world()).typeText(eng::Ref<eng::Object>(display), nameNow_,
                                     [ref](const std::string& s) {
                                       if (auto* t = ref.get()) t->text = s;
                                     },
                                     1.0f);
  tw.setEase(eng::Ease::Linear);
  // The click and the shake wait until the whole name has been typed.
  tw.onComplete([button, w] {
    click(ClickType::SimpleButton);
    if (auto* b = button.get()) Tweens(*w).shakeScale(b->gameObject(), 1.0f, 0.5f, 10, 90, true);
  });
}

}  // namespace Tamsel
