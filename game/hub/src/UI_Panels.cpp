// UI_Manager's panels and offers: pause, resume, restart, home and revive with their time
// scale, the lose and complete panels, the punishment buttons. The binding of every HUD button
// happens here when the HUD starts; the hint offer is bound at creation (UI_Manager.cpp).
#include "ads/remote/QuarnRemoteConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/ads/AdsFunctions.h"
#include "game/audio/AudioManager.h"
#include "game/core/Data.h"
#include "game/core/Tweens.h"
#include "game/core/WorldState.h"
#include "game/hub/GameManager.h"
#include "game/hub/HubLinks.h"
#include "game/hub/UI_Manager.h"

namespace Tamsel {

namespace {

constexpr float kPanelDelay = 2.0f;  // real seconds from the end of play to its panel

void click(ClickType type) {
  if (auto* audio = AudioManager::instance.get()) audio->Play_AudioButton(type);
}

void interstitialIf(bool flag, const std::string& placement) {
  if (!flag) return;
  if (auto* ads = AdsFunctions::instance.get()) ads->ShowAd(placement);
}

// Expects the ad badge to be the button's first child; a missing button or one without children is
// passed over.
void badge(const eng::ui::Button* button, bool flag, const std::string& name) {
  if (button && button->transform().childCount() > 0)
    Data::Rc_CheckAd(&button->transform().child(0)->gameObject(), flag, name);
}

void show(const eng::Ref<eng::GameObject>& object, bool active) {
  if (auto* o = object.get()) o->setActive(active);
}

}  // namespace

void UI_Manager::BindPanels(eng::TypeBuilder<UI_Manager>& t) {
  t.field("pausePanel", &UI_Manager::pausePanel, "the pause panel")
      .field("losePanel", &UI_Manager::losePanel, "the fail panel")
      .field("skipPunishment_Btn", &UI_Manager::skipPunishment_Btn, "offers to skip the punishment; shown while cleaning")
      .field("fastCleaning_Btn", &UI_Manager::fastCleaning_Btn, "offers faster cleaning; shown while cleaning slowly")
      .field("pause_Btn", &UI_Manager::pause_Btn, "pauses; its first child is the Inter_Pause ad badge")
      .field("resume_Btn", &UI_Manager::resume_Btn, "resumes from the pause panel")
      .field("revive_Btn", &UI_Manager::revive_Btn, "back to play from the lose panel, with the HUD")
      .field("restart_Btns", &UI_Manager::restart_Btns, "every restart button; each reloads GamePlay")
      .field("home_Btns", &UI_Manager::home_Btns, "every home button; each loads MainMenu")
      .field("goToModeSelection", &UI_Manager::goToModeSelection, "back to mode selection; its first child is the Inter_Home_Escaped ad badge")
      .field("failGame", &UI_Manager::failGame, "raised by scene wiring only; the guard dog resets its countdown on it")
      .readOnly("gamePause", &UI_Manager::gamePause_, "the pause panel is up")
      .method("PauseFunc", &UI_Manager::PauseFunc, "pause: MREC, maybe an interstitial, time scale 0")
      .method("ResumeFunc", &UI_Manager::ResumeFunc, "resume: time scale 1")
      .method("RestartFunc", &UI_Manager::RestartFunc, "reload GamePlay at time scale 1")
      .method("HomeFunc", &UI_Manager::HomeFunc, "load MainMenu at time scale 1")
      .method("ReviveFunc", &UI_Manager::ReviveFunc, "back to play: the lose panel hidden, the HUD shown, time scale 1")
      .method("GameFail_Func", &UI_Manager::GameFail_Func, "hide the HUD; the lose panel 2 s (real) later")
      .method("GameWin_Func", &UI_Manager::GameWin_Func, "hide the HUD; the complete panel 2 s (real) later")
      .method("GoToMode", &UI_Manager::GoToMode, "the Inter_Home_Escaped interstitial when its flag is on")
      .method("PlayAgain", &UI_Manager::PlayAgain, "the rewarded Get_Play_again; its reward restarts")
      .method("PlayAudio_Panel", &UI_Manager::PlayAudio_Panel, "the open-panel click")
      .method("PlayAudio_Button", &UI_Manager::PlayAudio_Button, "the done click (true) or the simple click (false)");
}

// Data::ButtonFunc gets callbacks that hold a Ref, so a click that comes after the HUD is gone
// does nothing. bind turns a member function without arguments into such a callback.
void UI_Manager::Start() {
  eng::Ref<UI_Manager> self(this);
  auto bind = [self](void (UI_Manager::*fn)()) {
    return [self, fn] {
      if (auto* ui = self.get()) (ui->*fn)();
    };
  };
  Data::ButtonFunc(pause_Btn.get(), bind(&UI_Manager::PauseFunc));
  Data::ButtonFunc(resume_Btn.get(), bind(&UI_Manager::ResumeFunc));
  Data::ButtonFunc(revive_Btn.get(), bind(&UI_Manager::ReviveFunc));
  Data::ButtonFunc(restart_Btns, bind(&UI_Manager::RestartFunc));
  Data::ButtonFunc(home_Btns, bind(&UI_Manager::HomeFunc));
  // The hub is copied here, so GM must be set before Start for the action and fast-cleaning
  // buttons to work. FixedUpdate and ReviveFunc read GM afresh each time instead.
  eng::Ref<GameManager> gm = GM;
  Data::ButtonFunc(actionBtn.get(), [gm] {
    if (auto* g = gm.get())
      if (auto& act = WorldState<HubLinks>::of(g->world()).playerAction) act(*g);
  });
  Data::ButtonFunc(fastCleaning_Btn.get(), [gm] {
    if (auto* g = gm.get()) g->SetFastCleaning();
  });
  AdsFunctions::HideNative();
  badge(pause_Btn.get(), QuarnRemoteConfig::Inter_Pause, "Inter_Pause");
  badge(goToModeSelection.get(), QuarnRemoteConfig::Inter_Home_Escaped, "Inter_Home_Escaped");
}

// Polls the hub, so GameManager never has to tell the HUD when a punishment begins or ends. While
// cleaning slowly both buttons show; once cleaningFast is set the skip button stays and the fast
// one goes; when isCleaning clears, both go.
void UI_Manager::FixedUpdate() {
  GameManager* gm = GM.get();
  if (!gm) {
    if (auto* b = skipPunishment_Btn.get()) b->gameObject().setActive(false);
    return;
  }
  if (auto* b = skipPunishment_Btn.get()) b->gameObject().setActive(gm->isCleaning);
  if (auto* b = fastCleaning_Btn.get()) b->gameObject().setActive(gm->isCleaning && !gm->cleaningFast);
}

// Keeps the flag and the time scale in step for every way out of a stop: resume, restart, home and
// revive. It also lifts the 0 that GameManager::GameLost sets, although no pause was involved
// there.
void UI_Manager::unpause() {
  gamePause_ = false;
  eng::Time::setTimeScale(1);
}

void UI_Manager::PauseFunc() {
  AdsFunctions::Native("Pause_mrec");
  click(ClickType::SimpleButton);
  if (AdsFunctions::instance) interstitialIf(QuarnRemoteConfig::Inter_Pause, "Inter_Pause");
  // The flag and the time scale change whether or not a pausePanel is set; the "panel" event is
  // raised just when there is one.
  gamePause_ = true;
  eng::Time::setTimeScale(0);
  show(pausePanel, true);
  if (pausePanel) shown.invoke("panel", "pause");
}

void UI_Manager::ResumeFunc() {
  AdsFunctions::HideNative();
  click(ClickType::DoneButton);
  unpause();
  show(pausePanel, false);
}

void UI_Manager::RestartFunc() {
  click(ClickType::SimpleButton);
  // Comes before the load, so the new scene is asked for with the time scale already at 1 when the
  // restart comes from the pause or lose panel. HomeFunc keeps the same order.
  unpause();
  world().scenes().loadScene(Data::Scene_GamePlay);
}

void UI_Manager::HomeFunc() {
  click(ClickType::SimpleButton);
  unpause();
  world().scenes().loadScene(Data::Scene_MainMenu);
}

// GameManager::Revive has to agree first: it clears lost_ and isGameOver, so a later escape or
// loss counts again. It also returns true when nothing was lost, and with no hub the check is
// skipped; in both cases play simply resumes.
void UI_Manager::ReviveFunc() {
  click(ClickType::DoneButton);
  // A loss that can't be given back (the Hurry clock's revives used up) stays on its panel:
  // carrying on would be play with the clock at 0.
  if (GameManager* gm = GM.get(); gm && !gm->Revive()) return;
  unpause();
  show(losePanel, false);
  show(generalCnvs, true);  // the loss hid the HUD; play goes on with it
}

// Runs then on the HUD after the delay, or drops it if the HUD is gone by that time. The delay
// must be in real time: GameLost sets the time scale to 0 right after calling GameFail_Func, and a
// delay in game time would never end, leaving the player without a lose panel.
void UI_Manager::afterRealSeconds(float seconds, std::function<void(UI_Manager&)> then) {
  eng::Ref<UI_Manager> self(this);
  Tweens(world())
      .delayedCall(seconds,
                   [self, then] {
                     if (auto* ui = self.get()) then(*ui);
                   })
      .realTime();
}

// Hides the HUD at once and leaves the time scale to the caller. ReviveFunc is the counterpart
// that shows generalCnvs again.
void UI_Manager::GameFail_Func() {
  show(generalCnvs, false);
  afterRealSeconds(kPanelDelay, [](UI_Manager& ui) {
    show(ui.losePanel, true);
    if (ui.losePanel) ui.shown.invoke("panel", "lose");
  });
}

void UI_Manager::GameWin_Func() {
  show(generalCnvs, false);
  afterRealSeconds(kPanelDelay, [](UI_Manager& ui) {
    // Requested together with the panel, not at the moment of winning, so the ad does not come up
    // during the two seconds before it.
    AdsFunctions::Native("Escaped_mrec");
    show(ui.completePanel, true);
    if (ui.completePanel) ui.shown.invoke("panel", "complete");
  });
}

// Shows the interstitial and nothing more; no scene is loaded and no panel changed here.
void UI_Manager::GoToMode() {
  if (AdsFunctions::instance) interstitialIf(QuarnRemoteConfig::Inter_Home_Escaped, "Inter_Home_Escaped");
}

// The restart hangs on the reward callback: without a reward the current panel and time scale stay
// as they are. RestartFunc then also plays its click and resets the time scale.
void UI_Manager::PlayAgain() {
  eng::Ref<UI_Manager> self(this);
  AdsFunctions::ShowRewarded_Ad("Get_Play_again", [self] {
    if (auto* ui = self.get()) ui->RestartFunc();
  });
}

void UI_Manager::PlayAudio_Panel() { click(ClickType::OpenPanel); }

void UI_Manager::PlayAudio_Button(bool _status) { click(_status ? ClickType::DoneButton : ClickType::SimpleButton); }

}  // namespace Tamsel
