/*
 * Shows one prompt at a time on a shared panel and runs the caller's action for the button
 * pressed. Each start form first stops whatever was showing, then binds handlers to the buttons it
 * uses, and last calls open, which fills the panel and types the description. When the typing
 * tween completes, its callback reveals the buttons that belong to the form. A press goes through
 * the closure built by handler, which calls Stop_RandomTask itself, so stopping has to work from
 * any state.
 */
#include "game/prompt/RandomTask.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/Data.h"
#include "game/core/Tweens.h"

namespace Tamsel {

namespace {
// Covers the whole description whatever its length: with linear easing, a text of 100 letters is
// half written after 0.5 s, and one of 20 letters types five times slower per letter.
constexpr float kTypeSeconds = 1.0f;

// An unset button is skipped, so a scene may leave out buttons that its prompts don't use.
void setActive(const eng::Ref<eng::ui::Button>& b, bool on) {
  if (auto* p = b.get()) p->gameObject().setActive(on);
}
}  // namespace

void RandomTask::Bind(eng::TypeBuilder<RandomTask>& t) {
  t.field("randomTask_Panel", &RandomTask::randomTask_Panel, "the prompt panel")
      .field("randomTask_Title", &RandomTask::randomTask_Title, "the panel's title text")
      .field("randomTask_Description", &RandomTask::randomTask_Description, "the panel's description text")
      .field("rt_done_Btn", &RandomTask::rt_done_Btn, "accept button")
      .field("rt_cross_Btn", &RandomTask::rt_cross_Btn, "close button")
      .field("rt_done_Btn_2x", &RandomTask::rt_done_Btn_2x, "accept button of the double offer")
      .field("rt_custom_Btn", &RandomTask::rt_custom_Btn, "button of the custom offer")
      .field("rt_custom_Title", &RandomTask::rt_custom_Title, "the custom offer's title text")
      .field("rt_CustomAd", &RandomTask::rt_CustomAd, "the custom offer's ad icon")
      .field("adIcon", &RandomTask::adIcon, "ad icon on the close button")
      .field("source", &RandomTask::source, "audio source of the panel sounds")
      .field("doneSound", &RandomTask::doneSound, "clip played on accept")
      .field("crossSound", &RandomTask::crossSound, "clip played on close")
      .method("Stop_RandomTask", &RandomTask::Stop_RandomTask)
      .method("Init_RandomTask", &RandomTask::Init_RandomTask);
}

// A missing clip or audio source only means silence; the handler goes on to close the prompt and
// run the action.
void RandomTask::play(const eng::AudioClipRef& clip) {
  if (!clip) return;
  if (auto* s = source.get()) s->playOneShot(clip);
}

// Finds the icon by position, as the close button's first child, while open shows it through
// adIcon. The child count is checked first because child(0) needs at least one child.
void RandomTask::hideCloseAdIcon() {
  auto* cross = rt_cross_Btn.get();
  if (!cross || cross->transform().childCount() == 0) return;
  cross->transform().child(0)->gameObject().setActive(false);
}

// Puts the prompt back to its closed state. It runs at start-up, before each new prompt and on
// each handled press, so a repeated call on a closed prompt must do no harm.
void RandomTask::Stop_RandomTask() {
  if (auto* d = randomTask_Description.get()) {
    // The typing tween has to end before the text is cleared, or its next step would write letters
    // into the emptied field.
    Tweens(world()).killTweensOf(eng::Ref<eng::Object>(d));
    d->text.clear();
  }
  setActive(rt_done_Btn_2x, false);
  setActive(rt_done_Btn, false);
  setActive(rt_cross_Btn, false);
  setActive(rt_custom_Btn, false);
  if (auto* p = randomTask_Panel.get()) p->setActive(false);
}

void RandomTask::CustomButton(const std::string& _titleBtn, bool _haveAd) {
  if (auto* t = rt_custom_Title.get()) t->text = _titleBtn;
  if (auto* ad = rt_CustomAd.get()) ad->gameObject().setActive(_haveAd);
}

// Expects a stopped prompt with its handlers already bound. The form decides which buttons appear:
// A gets accept alone, B adds the custom button, C adds close, and D adds close next to the 2x
// button that is already visible.
void RandomTask::open(Form form, const std::string& title, const std::string& description, bool isAd) {
  // Steps 1 and 2 (stop, bind) are done by the caller.
  if (form == Form::D) setActive(rt_done_Btn_2x, true);
  else setActive(rt_done_Btn_2x, false);
  if (auto* p = randomTask_Panel.get()) p->setActive(true);
  // Form D hides the icon whatever isAd says; the other forms follow the flag.
  if (auto* ad = adIcon.get()) ad->gameObject().setActive(form == Form::D ? false : isAd);
  if (auto* t = randomTask_Title.get()) t->text = title;
  auto* desc = randomTask_Description.get();
  eng::Ref<RandomTask> self(this);
  // Runs about a second after open has returned, so it holds the form by value and the prompt by a
  // reference that is checked again. If the component is gone by then, nothing is revealed.
  auto reveal = [self, form] {
    RandomTask* rt = self.get();
    if (!rt) return;
    setActive(rt->rt_done_Btn, true);
    if (form == Form::B) setActive(rt->rt_custom_Btn, true);
    if (form == Form::C || form == Form::D) setActive(rt->rt_cross_Btn, true);
  };
  // Without a description text there is no tween to complete, so the buttons must be revealed here
  // or the prompt could not be answered.
  if (!desc) {
    reveal();
    return;
  }
  eng::Ref<eng::ui::Text> descRef(desc);
  Tweens(world())
      .typeText(eng::Ref<eng::Object>(desc), description,
                [descRef](const std::string& s) {
                  if (auto* d = descRef.get()) d->text = s;
                },
                kTypeSeconds)
      .setEase(eng::Ease::Linear)
      .onComplete(reveal);
}

// The clip is passed as a pointer to a member and read at the press, so a clip assigned after
// binding is still the one played. An empty action is allowed: the button then only closes the
// prompt.
RandomTask::Action RandomTask::handler(const eng::AudioClipRef RandomTask::*clip, Action action, bool hideIconFirst) {
  eng::Ref<RandomTask> self(this);
  return [self, clip, action, hideIconFirst] {
    RandomTask* rt = self.get();
    if (!rt) return;
    rt->play(rt->*clip);
    // Form A's accept takes this path. If its action opens another prompt with isAd true, the icon
    // shown by that prompt stays, because nothing is hidden after the action.
    if (hideIconFirst) rt->hideCloseAdIcon();
    // Must come before the action: an action may start the next prompt, and stopping afterwards
    // would close that new one.
    rt->Stop_RandomTask();
    if (action) action();
    // After the action: one that reopens the prompt and shows the icon finds it hidden.
    if (!hideIconFirst) rt->hideCloseAdIcon();
  };
}

void RandomTask::Start_RandomTask(const std::string& _title, const std::string& _description, Action _actionComp,
                                  bool _isAd) {
  Stop_RandomTask();
  Data::ButtonFunc(rt_done_Btn.get(), handler(&RandomTask::doneSound, _actionComp, true));
  open(Form::A, _title, _description, _isAd);
}

void RandomTask::Start_RandomTask_CB(const std::string& _title, const std::string& _description, Action _actionComp,
                                     bool _isAd, const std::string& _titleBtn, bool _haveAd, Action _actionCustom) {
  Stop_RandomTask();
  Data::ButtonFunc(rt_done_Btn.get(), handler(&RandomTask::doneSound, _actionComp));
  Data::ButtonFunc(rt_custom_Btn.get(), handler(&RandomTask::crossSound, _actionCustom));
  // The caption and ad icon are set while the custom button is still hidden, so it already shows
  // the right offer when the typing ends.
  CustomButton(_titleBtn, _haveAd);
  open(Form::B, _title, _description, _isAd);
}

void RandomTask::Start_RandomTask(const std::string& _title, const std::string& _description, Action _actionComp,
                                  Action _actionClose, bool _isAd) {
  Stop_RandomTask();
  Data::ButtonFunc(rt_done_Btn.get(), handler(&RandomTask::doneSound, _actionComp));
  Data::ButtonFunc(rt_cross_Btn.get(), handler(&RandomTask::crossSound, _actionClose));
  open(Form::C, _title, _description, _isAd);
}

void RandomTask::Start_RandomTask(const std::string& _title, const std::string& _description, Action _actionComp,
                                  Action _actionClose, Action _actionWithAd) {
  Stop_RandomTask();
  Data::ButtonFunc(rt_done_Btn.get(), handler(&RandomTask::doneSound, _actionComp));
  Data::ButtonFunc(rt_cross_Btn.get(), handler(&RandomTask::crossSound, _actionClose));
  Data::ButtonFunc(rt_done_Btn_2x.get(), handler(&RandomTask::doneSound, _actionWithAd));
  open(Form::D, _title, _description, false);
}

void rotateScript::Update() {
  // Scaling by the frame time keeps the speed independent of the frame rate: 90 degrees per second
  // turns 1.8 degrees in a 0.02 s frame.
  transform().rotate(rotator * eng::Time::deltaTime());
}

}  // namespace Tamsel
