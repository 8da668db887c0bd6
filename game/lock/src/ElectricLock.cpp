/*
 * Runs a keypad session as a string comparison. Start binds the keys once; AssignLock_Task then
 * supplies a code and a success action and opens the panel. Key clicks edit typedPassword, which
 * showTyped copies to the label, and CheckPassword compares it with password, runs the action on a
 * match and empties the text either way. The reveal button is bound at each opening and only
 * uncovers a bar whose text is already filled in.
 */
#include "game/lock/ElectricLock.h"

#include "ads/remote/QuarnRemoteConfig.h"
#include "game/ads/AdsFunctions.h"
#include "game/core/Data.h"
#include "game/core/Noise.h"
#include "game/feedback/Feedback.h"
#include "game/prompt/RandomTask.h"
#include "game/core/Translate.h"

namespace Tamsel {

namespace fb = feedback;

namespace {
// Equals HandleMain_ElectricLock::kFirstTask, but the two are separate constants, so a change to
// the task order has to touch both.
constexpr int kLockTask = 16;

void playClick(ClickType click) {
  if (auto* audio = AudioManager::instance.get()) audio->Play_AudioButton(click);
}
void setActive(const eng::Ref<eng::GameObject>& o, bool on) {
  if (auto* g = o.get()) g->setActive(on);
}
void setButtonShown(const eng::Ref<eng::ui::Button>& b, bool on) {
  if (auto* btn = b.get()) btn->gameObject().setActive(on);
}
}  // namespace

void ElectricLock::Bind(eng::TypeBuilder<ElectricLock>& t) {
  t.field("LockPanel", &ElectricLock::LockPanel, "the keypad panel")
      .field("showPass_Ad", &ElectricLock::showPass_Ad, "offers the code for a rewarded ad")
      .field("passBar", &ElectricLock::passBar, "the bar that shows the revealed code")
      .field("pass", &ElectricLock::pass, "the code's text inside passBar")
      .field("lockKeys", &ElectricLock::lockKeys, "the digit keys; index = digit")
      .field("removeLastDigit", &ElectricLock::removeLastDigit, "deletes the last typed digit")
      .field("doneBtn", &ElectricLock::doneBtn, "confirms the typed code")
      .field("crossBtn", &ElectricLock::crossBtn, "closes the keypad; the digits stay")
      .field("showTypedPass", &ElectricLock::showTypedPass, "shows the typed digits")
      .field("password", &ElectricLock::password, "the code expected now")
      .readOnly("typedPassword", &ElectricLock::typedPassword, "the digits typed so far")
      .method("EnterNumber", &ElectricLock::EnterNumber, "types one digit")
      .method("Init_HintPass", &ElectricLock::Init_HintPass, "binds the reveal offer");
}

void ElectricLock::Start() {
  setActive(LockPanel, false);
  Init_ElectricLock();
}

void ElectricLock::Init_ElectricLock() {
  // The callbacks hold a Ref and look it up on each click, so a click does nothing once the lookup
  // gives null.
  eng::Ref<ElectricLock> self(this);
  for (std::size_t i = 0; i < lockKeys.size(); ++i) {
    // Each key's callback needs its own copy of the index. An eleventh key would pass 10 and
    // append the two characters "10".
    const int digit = static_cast<int>(i);
    Data::ButtonFunc(lockKeys[i].get(), [self, digit] {
      if (auto* l = self.get()) l->EnterNumber(digit);
    });
  }
  Data::ButtonFunc(removeLastDigit.get(), [self] {
    if (auto* l = self.get()) l->RemoveLastDigit();
  });
  Data::ButtonFunc(doneBtn.get(), [self] {
    if (auto* l = self.get()) l->CheckPassword();
  });
  Data::ButtonFunc(crossBtn.get(), [self] {
    if (auto* l = self.get()) setActive(l->LockPanel, false);
  });
}

void ElectricLock::keySound(eng::AudioClipRef AudioManager::*clip) const {
  if (const eng::GameObject* at = keypadAt.get()) fb::playAt(clip, at->transform());
  else fb::play(clip);
}

void ElectricLock::showTyped() {
  if (auto* t = showTypedPass.get()) t->text = typedPassword;
}

void ElectricLock::EnterNumber(int _index) {
  typedPassword += std::to_string(_index);
  showTyped();
  keySound(&AudioManager::dropObj);
}

void ElectricLock::RemoveLastDigit() {
  // pop_back on an empty string is undefined behaviour.
  if (typedPassword.empty()) return;
  typedPassword.pop_back();
  showTyped();
}

void ElectricLock::CheckPassword() {
  GameManager* gm = GameManager::instacne.get();
  // Comparing as text needs no parsing, so a very long entry cannot overflow. An empty entry never
  // matches, since even code 0 gives "0".
  if (typedPassword == std::to_string(password)) {
    setActive(LockPanel, false);
    keySound(&AudioManager::upgrade);
    // Runs before the task step below, and stays stored until the next AssignLock_Task replaces
    // it.
    if (actionComp) actionComp();
    if (gm) fb::say(gm, tr("Correct Password!"), eng::Color{0, 1, 0, 1});
    fb::advanceIf(kLockTask);
  } else {
    if (gm) fb::say(gm, tr("Wrong Password"), eng::Color{1, 0, 0, 1});
    keySound(&AudioManager::swipe);
    noise::makeAtChild(Noise::KeypadBuzz);
  }
  typedPassword.clear();
  showTyped();
}

void ElectricLock::AssignLock_Task(std::int32_t _pass, Action _action) {
  password = _pass;
  actionComp = std::move(_action);
  setActive(LockPanel, true);
  setButtonShown(showPass_Ad, true);
  setActive(passBar, false);
  // Filled while the bar is hidden, so the reward callback only has to show it; each opening hides
  // a code revealed earlier.
  if (auto* t = pass.get()) t->text = std::to_string(password);
  Init_HintPass();
}

void ElectricLock::Init_HintPass() {
  eng::Ref<ElectricLock> self(this);
  Data::ButtonFunc(showPass_Ad.get(), [self] {
    RandomTask* prompt = RandomTask::instance.get();
    // Leaves before any ad or sound is asked for, so a missing prompt changes nothing.
    if (!prompt) return;
    AdsFunctions::Native("Show_password_mrec");
    playClick(ClickType::OpenPanel);
    auto accept = [self] {
      AdsFunctions::HideNative();
      AdsFunctions::ShowRewarded_Ad("Get_Password_Rwd", [self] {
        // The reward can arrive well after the click, so the lock is looked up again at that
        // moment.
        ElectricLock* l = self.get();
        if (!l) return;
        setActive(l->passBar, true);
        setButtonShown(l->showPass_Ad, false);
      });
    };
    auto close = [] {
      playClick(ClickType::SimpleButton);
      AdsFunctions::HideNative();
      if (QuarnRemoteConfig::Inter_Show_Password_cls)
        if (auto* ads = AdsFunctions::instance.get()) ads->ShowAd("Inter_Show_Password_cls");
    };
    prompt->Start_RandomTask(tr("Show Password"), tr("Watch video <color=red>Ad</color> to see Password..."), accept, close,
                             true);
    // child(0) needs at least one child, so a cross button without an icon is skipped.
    if (auto* cross = prompt->rt_cross_Btn.get(); cross && cross->transform().childCount() > 0)
      Data::Rc_CheckAd(&cross->transform().child(0)->gameObject(), QuarnRemoteConfig::Inter_Show_Password_cls,
                       "Inter_Show_Password_cls");
  });
}

}  // namespace Tamsel
