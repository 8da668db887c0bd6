/*
 * Switches the menu's pages by showing and hiding objects and starts the game scene. Start puts
 * the pages in their opening state and binds the buttons; page changes and the scene load show the
 * loading panel first and finish in a delayed callback. Callbacks that come back to the menu after
 * a delay or an ad hold a Ref, since the menu may be gone by then. A mode click stores the mode,
 * then LoadGamePlayFunc decides which ad comes first.
 */
#include "game/menu/MainMenu.h"

#include "ads/remote/QuarnRemoteConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/UrlOpener.h"
#include "game/ads/AdsFunctions.h"
#include "game/audio/AudioManager.h"
#include "game/core/Data.h"
#include "game/core/GameMode.h"
#include "game/core/Translate.h"
#include "game/core/Tweens.h"

namespace Tamsel {

namespace {
void click(ClickType type) {
  if (auto* a = AudioManager::instance.get()) a->Play_AudioButton(type);
}
// The flag only decides whether the ad is asked for; callers carry on either way.
void interstitial(bool flag, const char* placement) {
  if (!flag) return;
  if (auto* f = AdsFunctions::instance.get()) f->ShowAd(placement);
}
// The icon is found by position, so it must stay the button's first child. Gives null when the
// button is missing or has no children.
eng::GameObject* adIcon(const eng::Ref<eng::ui::Button>& b) {
  auto* p = b.get();
  return p && p->transform().childCount() > 0 ? &p->transform().child(0)->gameObject() : nullptr;
}
}  // namespace

void MainMenu::Bind(eng::TypeBuilder<MainMenu>& t) {
  t.field("loading", &MainMenu::loading, "the loading panel")
      .field("mainMenu", &MainMenu::mainMenu, "the main menu page")
      .field("modeSelection", &MainMenu::modeSelection, "the mode selection page")
      .field("privacyPanel", &MainMenu::privacyPanel, "the privacy consent panel")
      .field("playBtn", &MainMenu::playBtn, "opens the mode selection")
      .field("backToMenu", &MainMenu::backToMenu, "back from the modes to the menu")
      .field("privacyBtn", &MainMenu::privacyBtn, "opens the privacy panel again")
      .field("agreeBtn", &MainMenu::agreeBtn, "the privacy panel's agree button (bind AgreeFunc in the scene)")
      .field("modes", &MainMenu::modes, "one button per game mode; the index is the mode")
      .field("bestTimes", &MainMenu::bestTimes, "per mode, the card's best-time label; hidden until escaped")
      .field("privacyLink", &MainMenu::privacyLink, "address of the privacy policy")
      .field("quit_Btn", &MainMenu::quit_Btn, "opens the quit confirmation")
      .field("quit_Panel", &MainMenu::quit_Panel, "the quit confirmation")
      .field("yes_QBtn", &MainMenu::yes_QBtn, "quits")
      .field("no_QBtn", &MainMenu::no_QBtn, "cancels quitting")
      .method("PlayFunc", &MainMenu::PlayFunc)
      .method("Back_MenuFunc", &MainMenu::Back_MenuFunc)
      .method("LoadGamePlayFunc", &MainMenu::LoadGamePlayFunc)
      .method("AgreeFunc", &MainMenu::AgreeFunc)
      .method("LinkPrivacy", &MainMenu::LinkPrivacy);
}

void MainMenu::setActive(const eng::Ref<eng::GameObject>& o, bool on) {
  if (auto* p = o.get()) p->setActive(on);
}

void MainMenu::showBestTimes() {
  for (std::size_t i = 0; i < bestTimes.size(); ++i) {
    eng::ui::Text* label = bestTimes[i].get();
    if (!label) continue;
    // The list index is the mode number. A value of 0 or less hides the label; 65 seconds gives
    // the translated "Best" followed by 1:05.
    const float best = Data::GetData_Float(Data::BestTime(static_cast<int>(i)));
    // Translated here, whole: a drawn "Best 1:05" would be looked up with its numbers.
    if (best > 0) label->text = eng::locale::translate(world(), tr("Best")) + " " + MinutesSeconds(best);
    label->gameObject().setActive(best > 0);
  }
}

void MainMenu::Start() {
  AdsFunctions::HideNative();
  AdsFunctions::ShowBanner();
  setActive(mainMenu, true);
  setActive(modeSelection, false);
  setActive(loading, false);
  Data::ButtonFunc(playBtn.get(), [this] { PlayFunc(); });
  Data::ButtonFunc(backToMenu.get(), [this] { Back_MenuFunc(); });
  Init_Quit();
  for (int i = 0; i < static_cast<int>(modes.size()); ++i)
    Data::ButtonFunc(modes[static_cast<std::size_t>(i)].get(), [this, i] {
      // Stored before any ad, so a rewarded mode not watched to the end is still remembered.
      Data::SetData_Int(Data::Mode, i);
      LoadGamePlayFunc(i);
    });
  showBestTimes();
  // Runs after the HideNative above, which would otherwise take away the MREC asked for here on
  // the first run.
  Init_PrivacyFunc();
  Data::Rc_CheckAd(adIcon(privacyBtn), QuarnRemoteConfig::Inter_Privacy_Ok, "Inter_Privacy_Ok");
  Data::Rc_CheckAd(adIcon(agreeBtn), QuarnRemoteConfig::Inter_Privacy_Ok, "Inter_Privacy_Ok");
  // Only mode 0 asks for this interstitial; the others go through a rewarded ad, so their icons
  // are left alone. The check guards modes[0] against an empty list.
  if (!modes.empty()) Data::Rc_CheckAd(adIcon(modes[0]), QuarnRemoteConfig::Inter_Modes_clk, "Inter_Modes_clk");
  Data::Rc_CheckAd(adIcon(playBtn), QuarnRemoteConfig::Inter_Play_clk, "Inter_Play_clk");
  if (auto* f = AdsFunctions::instance.get()) f->isGamePlay = false;
}

void MainMenu::Init_PrivacyFunc() {
  if (Data::GetData_Int(kPrivacyOnceKey) == 0) {
    // Stored when the panel is shown, not when the player agrees, so the panel comes up by itself
    // just once.
    Data::SetData_Int(kPrivacyOnceKey, 1);
    setActive(privacyPanel, true);
    AdsFunctions::Native("Privacy_mrec");
  }
  Data::ButtonFunc(privacyBtn.get(), [this] {
    AdsFunctions::Native("Privacy_mrec");
    setActive(privacyPanel, true);
    click(ClickType::SimpleButton);
  });
}

void MainMenu::AgreeFunc() {
  AdsFunctions::HideNative();
  click(ClickType::DoneButton);
  interstitial(QuarnRemoteConfig::Inter_Privacy_Ok, "RC_Inter_Privacy_Ok");
  setActive(privacyPanel, false);
  setActive(loading, true);
  eng::Ref<MainMenu> self(this);
  Tweens(world()).delayedCall(3.0f, [self] {
    if (auto* m = self.get()) {
      AdsFunctions::HideNative();
      m->setActive(m->loading, false);
    }
  }).setUpdate(true);
}

void MainMenu::LinkPrivacy() {
  click(ClickType::SimpleButton);
  auto* opener = world().service<eng::UrlOpener>();
  if (!opener) {
    // The address goes to the log so it can still be found when nothing can open it.
    eng::Log::warning("MainMenu: no URL opener; the privacy policy is at " + privacyLink);
    return;
  }
  if (auto st = opener->open(privacyLink); !st) eng::Log::warning("MainMenu: privacy link: " + st.error());
}

void MainMenu::PlayFunc() {
  interstitial(QuarnRemoteConfig::Inter_Play_clk, "Inter_Play_clk");
  setActive(loading, true);
  eng::Ref<MainMenu> self(this);
  // Loading fills its bar over the same LoadingTime, so bar and wait end at about the same moment
  // while game time runs at normal speed; setUpdate(true) makes this wait count real seconds.
  Tweens(world()).delayedCall(static_cast<float>(Data::LoadingTime), [self] {
    if (auto* m = self.get()) {
      m->setActive(m->loading, false);
      // mainMenu stays active alongside the mode page.
      m->setActive(m->modeSelection, true);
    }
  }).setUpdate(true);
  click(ClickType::DoneButton);
}

void MainMenu::Back_MenuFunc() {
  setActive(loading, true);
  eng::Ref<MainMenu> self(this);
  Tweens(world()).delayedCall(static_cast<float>(Data::LoadingTime), [self] {
    if (auto* m = self.get()) {
      // The pages are swapped in the same callback that hides the panel, so the mode page stays as
      // it is until the wait ends.
      m->setActive(m->loading, false);
      m->setActive(m->modeSelection, false);
      m->setActive(m->mainMenu, true);
    }
  }).setUpdate(true);
  click(ClickType::SimpleButton);
}

void MainMenu::loadGamePlayLater() {
  setActive(loading, true);
  // The callback holds the world, not the menu, so the load goes ahead even if the menu is gone.
  // The world has to outlive the wait.
  eng::World* w = &world();
  Tweens(world()).delayedCall(static_cast<float>(Data::LoadingTime), [w] {
    w->scenes().loadScene(Data::Scene_GamePlay, eng::LoadSceneMode::Single);
  }).setUpdate(true);
  click(ClickType::DoneButton);
}

// Does not store the mode: the button callbacks in Start do that first. Index 0 asks for an
// interstitial and goes straight on to the loading wait; index 2, like every other nonzero index,
// gets there only from the reward callback, so an ad that gives no reward leaves the mode page as
// it was.
void MainMenu::LoadGamePlayFunc(int _index) {
  if (_index == 0) {
    interstitial(QuarnRemoteConfig::Inter_Modes_clk, "Inter_Modes_clk");
    loadGamePlayLater();
    return;
  }
  eng::Ref<MainMenu> self(this);
  AdsFunctions::ShowRewarded_Ad("Open_Modes_Rwd", [self] {
    if (auto* m = self.get()) m->loadGamePlayLater();
  });
}

void MainMenu::Init_Quit() {
  // Opening the panel asks for an MREC, so both answers begin by hiding it.
  setActive(quit_Panel, false);
  Data::ButtonFunc(quit_Btn.get(), [this] {
    AdsFunctions::Native("Quit_mrec");
    click(ClickType::SimpleButton);
    setActive(quit_Panel, true);
  });
  Data::ButtonFunc(yes_QBtn.get(), [this] {
    AdsFunctions::HideNative();
    click(ClickType::DoneButton);
    // Hidden before quitting, so the confirmation does not stay up when there is no application
    // service.
    setActive(quit_Panel, false);
    if (auto* app = world().service<eng::Application>()) app->quit();
    else eng::Log::warning("MainMenu: no application service; quit ignored");
  });
  Data::ButtonFunc(no_QBtn.get(), [this] {
    AdsFunctions::HideNative();
    click(ClickType::SimpleButton);
    setActive(quit_Panel, false);
  });
}

}  // namespace Tamsel
