/*
 * Shows the HUD's passing messages, the current objective and the rewarded hint, each as a chain
 * of tweens and timed calls. InstantDialogue_Func resets the pop-up, then pops it in, types, holds
 * and collapses it. Set_SingleObjective sends the objective through that same pop-up and also
 * types it into the bar, which Init_Hint then brings up for a few seconds. haveObjective is set
 * with an objective, cleared by End_SingleObjective and checked by HintButton before it offers an
 * ad. Callbacks hold an eng::Ref and look the object up again, since they can run after the HUD is
 * gone.
 */
#include "game/hub/UI_Manager.h"

#include "ads/remote/QuarnRemoteConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/ads/AdsFunctions.h"
#include "game/audio/AudioManager.h"
#include "game/core/Data.h"
#include "game/core/Tweens.h"
#include "game/core/WorldState.h"
#include "game/hub/GameManager.h"
#include "game/hub/HubLinks.h"
#include "game/prompt/RandomTask.h"
#include "game/core/Translate.h"

namespace Tamsel {

using eng::Color;
using eng::Ease;

namespace {
// Typing starts together with the pop-in, not after it, so kPopIn adds nothing to a message's
// length: 0.8 typing + 1.0 hold + 0.2 collapse, about 2.0 s in all at time scale 1.
constexpr float kPopIn = 0.25f;     // seconds, out-back
constexpr float kTyping = 0.8f;     // seconds
constexpr float kHold = 1.0f;       // real seconds the pop-up stays after typing
constexpr float kCollapse = 0.2f;   // seconds, in-back
constexpr int kObjectiveShow = 7;   // real seconds the objective stays after a task starts
constexpr int kHintDefault = 5;     // real seconds
constexpr int kHintReward = 5;      // real seconds the objective shows after a rewarded hint

void playClick(Tamsel::ClickType click) {
  if (auto* audio = Tamsel::AudioManager::instance.get()) audio->Play_AudioButton(click);
}
}  // namespace

void UI_Manager::Bind(eng::TypeBuilder<UI_Manager>& t) {
  t.field("crossHair", &UI_Manager::crossHair, "the crosshair image")
      .field("actionBtn", &UI_Manager::actionBtn, "the action button shown while aiming at an interactable")
      .field("generalCnvs", &UI_Manager::generalCnvs, "the HUD canvas")
      .field("completePanel", &UI_Manager::completePanel, "shown when the level is complete")
      .field("hintBtn", &UI_Manager::hintBtn, "the hint button")
      .field("GM", &UI_Manager::GM, "the hub; found by the start routine when unset")
      .field("instantDialogue_Panel", &UI_Manager::instantDialogue_Panel, "the instant dialogue's panel")
      .field("instantDialogue_Txt", &UI_Manager::instantDialogue_Txt, "the instant dialogue's text")
      .field("objectiveBar", &UI_Manager::objectiveBar, "the objective's bar")
      .field("objectiveText", &UI_Manager::objectiveText, "the objective's text")
      .field("dummyBannerPlace", &UI_Manager::dummyBannerPlace, "placeholder where the banner shows")
      .field("haveObjective", &UI_Manager::haveObjective, "an objective is on screen")
      .method("InstantDialogue_Func_Stop", &UI_Manager::InstantDialogue_Func_Stop)
      .method("End_SingleObjective", &UI_Manager::End_SingleObjective)
      .method("HintButton", &UI_Manager::HintButton, "the hint offer");
  BindPanels(t);
}

// Both resets run before any message, so the pop-up starts at scale 0, where its first pop-in has
// to begin, and haveObjective starts false.
void UI_Manager::Awake() {
  if (auto* banner = dummyBannerPlace.get()) banner->setActive(false);
  InstantDialogue_Func_Stop();
  End_SingleObjective();
  eng::Ref<UI_Manager> self(this);
  Data::ButtonFunc(hintBtn.get(), [self] {
    if (auto* ui = self.get()) ui->HintButton();
  });
}

// The hint itself comes from the reward callback, not from accepting: accept just starts the
// rewarded ad, and Init_Hint runs once that ad reports its reward.
void UI_Manager::HintButton() {
  if (!haveObjective) {
    InstantDialogue_Func(tr("Don't have any objective..."), Color::white());
    return;
  }
  RandomTask* prompt = RandomTask::instance.get();
  if (!prompt) return;
  AdsFunctions::Native("Hint_mrec");
  playClick(ClickType::OpenPanel);
  eng::Ref<UI_Manager> self(this);
  auto accept = [self] {
    AdsFunctions::HideNative();
    AdsFunctions::ShowRewarded_Ad("Get_Hints_Rwd", [self] {
      if (auto* ui = self.get()) ui->Init_Hint(kHintReward, true);
    });
  };
  auto close = [] {
    playClick(ClickType::SimpleButton);
    AdsFunctions::HideNative();
    if (QuarnRemoteConfig::Inter_Hints_cls)
      if (auto* ads = AdsFunctions::instance.get()) ads->ShowAd("Inter_Hints_cls");
  };
  prompt->Start_RandomTask(tr("Hint!"), tr("Watch video <color=red>Ad</color> to get hint..."), accept, close, true);
  // The badge is the close button's first child, so childCount is checked before child(0). It gets
  // the same flag that decides whether close shows an interstitial.
  if (auto* cross = prompt->rt_cross_Btn.get(); cross && cross->transform().childCount() > 0)
    Data::Rc_CheckAd(&cross->transform().child(0)->gameObject(), QuarnRemoteConfig::Inter_Hints_cls, "Inter_Hints_cls");
}

void UI_Manager::HandleCrossHair(bool _status) {
  if (auto* c = crossHair.get()) c->color = _status ? Color::green() : Color::red();
  if (auto* b = actionBtn.get()) b->gameObject().setActive(_status);
}

// The tween is registered on the text object, which is what lets InstantDialogue_Func_Stop and
// End_SingleObjective cancel the typing with killTweensOf. An empty done is not attached.
void UI_Manager::typeInto(eng::ui::Text* text, const std::string& str, float seconds, std::function<void()> done) {
  eng::Ref<eng::ui::Text> ref(text);
  // The translation is typed, letter by letter: a part-typed text has no entry of its own.
  auto tw = Tweens(world()).typeText(eng::Ref<eng::Object>(text), eng::locale::translate(world(), str),
                                     [ref](const std::string& s) {
                                       if (auto* t = ref.get()) t->text = s;
                                     },
                                     seconds);
  tw.setEase(Ease::Linear);
  if (done) tw.onComplete(std::move(done));
}

// Each stage starts the next from its own callback, and _action is handed down the chain to run
// last, once the panel is inactive. It therefore needs both the panel and its text: with no panel
// the function returns before the chain begins. With no _color the text is white.
void UI_Manager::InstantDialogue_Func(const std::string& _str, std::optional<Color> _color,
                                      std::function<void()> _action) {
  InstantDialogue_Func_Stop();
  auto* panel = instantDialogue_Panel.get();
  if (!panel) return;
  panel->setActive(true);
  // Listeners get _str as it was passed in; the translation happens later, in typeInto.
  shown.invoke("message", _str);
  eng::Ref<UI_Manager> self(this);
  eng::Ref<eng::GameObject> panelRef(panel);
  Color color = _color.value_or(Color::white());
  Tweens(world())
      .scaleLocal(*panel, 1.0f, kPopIn)
      .setEase(Ease::OutBack)
      .onStart([self, color, _str, _action, panelRef] {
        UI_Manager* ui = self.get();
        if (!ui) return;
        auto* txt = ui->instantDialogue_Txt.get();
        if (!txt) return;
        txt->color = color;
        ui->typeInto(txt, _str, kTyping, [self, _action, panelRef] {
          UI_Manager* u = self.get();
          if (!u) return;
          // The hold is not one of the panel's tweens: a later Stop does not cancel it.
          Tweens(u->world()).delayedCall(kHold, [self, _action, panelRef] {
            UI_Manager* u2 = self.get();
            auto* p = panelRef.get();
            if (!u2 || !p) return;
            Tweens(u2->world()).scaleLocal(*p, 0.0f, kCollapse).setEase(Ease::InBack).onComplete([panelRef, _action] {
              if (auto* pp = panelRef.get()) pp->setActive(false);
              if (_action) _action();
            });
          }).realTime();
        });
      });
}

void UI_Manager::InstantDialogue_Func_Stop() {
  auto& tw = Tweens(world());
  if (auto* panel = instantDialogue_Panel.get()) {
    // The panel's tweens are killed before the scale is reset, or a running pop-in or collapse
    // would go on changing it. The text below follows the same order, so that no late letter is
    // written into the cleared string.
    tw.killTweensOf(eng::Ref<eng::Object>(panel));
    panel->setActive(false);
    panel->transform().setLocalScale({0, 0, 0});
  }
  if (auto* txt = instantDialogue_Txt.get()) {
    tw.killTweensOf(eng::Ref<eng::Object>(txt));
    txt->text.clear();
  }
}

// _color applies to the bar alone; the pop-up shows the same string in white. _action runs when
// the pop-up collapses after the bar's typing, which is earlier than the pop-up's own callback,
// the one that calls Init_Hint.
void UI_Manager::Set_SingleObjective(const std::string& _str, std::optional<Color> _color,
                                     std::function<void()> _action) {
  End_SingleObjective();
  shown.invoke("objective", _str);
  eng::Ref<UI_Manager> self(this);
  InstantDialogue_Func(_str, Color::white(), [self] {
    if (auto* ui = self.get()) ui->Init_Hint(kObjectiveShow, false);
  });
  // End_SingleObjective left the bar inactive, so its text is typed out of sight. At time scale 1
  // it is complete at about 0.8 s, and Init_Hint activates the bar at about 2.0 s.
  if (auto* bar = objectiveBar.get()) {
    Color color = _color.value_or(Color::white());
    Tweens(world())
        .scaleLocal(*bar, 1.0f, kPopIn)
        .setEase(Ease::OutBack)
        .onStart([self, color, _str, _action] {
          UI_Manager* ui = self.get();
          if (!ui) return;
          auto* txt = ui->objectiveText.get();
          if (!txt) return;
          txt->color = color;
          ui->typeInto(txt, _str, kTyping, [self, _action] {
            UI_Manager* u = self.get();
            if (!u) return;
            // The pop-up collapses as soon as the bar's text is in.
            auto* panel = u->instantDialogue_Panel.get();
            if (!panel) {
              if (_action) _action();
              return;
            }
            // This shrinks the panel but leaves it active. The pop-up's own hold is still
            // counting, and its completion deactivates the panel and starts the hint.
            Tweens(u->world()).scaleLocal(*panel, 0.0f, kCollapse).setEase(Ease::InBack).onComplete([_action] {
              if (_action) _action();
            });
          });
        });
  }
  // Has to come after End_SingleObjective above, which clears the flag.
  haveObjective = true;
}

void UI_Manager::End_SingleObjective() {
  if (auto* bar = objectiveBar.get()) bar->setActive(false);
  if (auto* txt = objectiveText.get()) {
    Tweens(world()).killTweensOf(eng::Ref<eng::Object>(txt));
    txt->text.clear();
  }
  haveObjective = false;
}

// Swaps the hint button for the objective bar and back after the delay, so the offer can't be
// opened again while the bar is up. An absent _duration means 5 s and an absent _isHighlighted
// means no outline; a new objective passes 7 and false, a rewarded hint 5 and true.
void UI_Manager::Init_Hint(std::optional<int> _duration, std::optional<bool> _isHighlighted) {
  if (auto* audio = AudioManager::instance.get()) audio->Play_AudioButton(ClickType::DoneButton);
  bool highlight = _isHighlighted.value_or(false);
  if (auto* b = hintBtn.get()) b->gameObject().setActive(false);
  if (auto* bar = objectiveBar.get()) bar->setActive(true);
  if (highlight)
    if (auto& outline = WorldState<HubLinks>::of(world()).highlightObjective) outline(true);
  eng::Ref<UI_Manager> self(this);
  Tweens(world())
      .delayedCall(static_cast<float>(_duration.value_or(kHintDefault)),
                   [self, highlight] {
                     UI_Manager* ui = self.get();
                     if (!ui) return;
                     if (auto* b = ui->hintBtn.get()) b->gameObject().setActive(true);
                     // Hides the bar but leaves haveObjective and the text alone, so a later hint
                     // can bring the same objective up again.
                     if (auto* bar = ui->objectiveBar.get()) bar->setActive(false);
                     if (highlight)
                       if (auto& outline = WorldState<HubLinks>::of(ui->world()).highlightObjective) outline(false);
                   })
      .realTime();
}

}  // namespace Tamsel
