// The punishment of GameManager: the caught child is put at the cleaning point with the dirty
// spots shown; each cleaned spot counts down total_cleanable, and the last one sends the
// child back to the start point. The current task is never touched.
#include "ads/remote/QuarnRemoteConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdsFunctions.h"
#include "game/audio/AudioManager.h"
#include "game/core/Data.h"
#include "game/core/Translate.h"
#include "game/core/WorldState.h"
#include "game/hub/GameManager.h"
#include "game/hub/HubLinks.h"
#include "game/hub/UI_Manager.h"
#include "game/prompt/RandomTask.h"

namespace Tamsel {

using eng::Color;

namespace {

const std::string kSkipTitle = tr("Skip Punishment!");
const std::string kSkipDesc = tr("Watch video <color=red>Ad</color> to skip punishment...");

void click(ClickType type) {
  if (auto* audio = AudioManager::instance.get()) audio->Play_AudioButton(type);
}

void sfx(eng::AudioClipRef AudioManager::*clip) {
  if (auto* audio = AudioManager::instance.get()) audio->Play_Sfx(audio->*clip);
}

void interstitialIf(bool flag, const std::string& placement) {
  if (!flag) return;
  if (auto* ads = AdsFunctions::instance.get()) ads->ShowAd(placement);
}

// The ad badge on the prompt's close button follows the close's interstitial flag.
void closeBadge(const RandomTask& prompt, bool flag, const std::string& name) {
  if (auto* cross = prompt.rt_cross_Btn.get(); cross && cross->transform().childCount() > 0)
    Data::Rc_CheckAd(&cross->transform().child(0)->gameObject(), flag, name);
}

void setWindow(eng::World& world, bool active) {
  if (auto& show = WorldState<HubLinks>::of(world).showRespawnWindow) show(active);
}

}  // namespace

void GameManager::Start() {
  AdsFunctions::HideNative();
  if (auto* ads = AdsFunctions::instance.get()) ads->isGamePlay = true;
  Init_Cleaning();
}

void GameManager::Init_Cleaning() {
  if (auto* spots = spritsParent.get()) spots->setActive(false);
  UI_Manager* ui = UI.get();
  if (!ui) return;
  eng::Ref<GameManager> self(this);
  Data::ButtonFunc(ui->skipPunishment_Btn.get(), [self] {
    if (auto* gm = self.get()) gm->SkipPunishment();
  });
}

void GameManager::Punishment() {
  // The attack clip or the dog may call again while the child is still cleaning.
  if (isCleaning) return;
  // The keypad and any offer close first: the punishment is not played behind a task's panel.
  eng::ui::UiSystem::of(world()).closeTaskPanels();
  ++punishments_;
  isCleaning = true;
  cleaningFast = false;
  AdsFunctions::CallAnalatics("Child_Caught", {{"mode", GameModeNumber(mode)}});
  if (AdsFunctions::instance) interstitialIf(QuarnRemoteConfig::Inter_You_Loser_cls, "Inter_You_Loser_cls");
  if (auto* ui = UI.get()) ui->InstantDialogue_Func(tr("Clean the floor its your punishment"), Color::red());
  if (auto& place = WorldState<HubLinks>::of(world()).placePlayer; place && cleaningPoint)
    place(*this, cleaningPoint->transform());
  for (auto& ref : spritsRenderer) {
    eng::SpriteRenderer* spot = ref.get();
    if (!spot) continue;
    spot->gameObject().setActive(true);
    spot->color.a = 1;  // spots cleaned in an earlier punishment are dirty again
  }
  total_cleanable = static_cast<int>(spritsRenderer.size()) - 1;
  if (auto* spots = spritsParent.get()) spots->setActive(true);
  setWindow(world(), true);
  if (spritsRenderer.empty()) {
    // Nothing to clean: the child would be kept at the cleaning point for good.
    eng::Log::warning("GameManager: no dirty spots in spritsRenderer; the punishment ends at once");
    endPunishment();
  }
}

void GameManager::ReduceCleanable() {
  if (!isCleaning) return;
  --total_cleanable;
  if (total_cleanable <= 0) {
    endPunishment();
    return;
  }
  if (auto* ui = UI.get()) ui->InstantDialogue_Func(tr("Cleaned! Go to next"), Color::green());
  sfx(&AudioManager::swipe);
}

void GameManager::endPunishment() {
  total_cleanable = 0;
  sfx(&AudioManager::upgrade);
  for (auto& ref : spritsRenderer)
    if (auto* spot = ref.get()) spot->gameObject().setActive(false);
  if (auto* spots = spritsParent.get()) spots->setActive(true);
  if (auto& respawn = WorldState<HubLinks>::of(world()).respawn) respawn();
  setWindow(world(), false);
  isCleaning = false;
  cleaningFast = false;
}

void GameManager::SkipPunishment() {
  RandomTask* prompt = RandomTask::instance.get();
  if (!prompt) return;
  AdsFunctions::Native("Skip_Punishment_mrec");
  click(ClickType::OpenPanel);
  eng::Ref<GameManager> self(this);
  const std::uint32_t offeredIn = punishments_;
  auto accept = [self, offeredIn] {
    AdsFunctions::HideNative();
    AdsFunctions::ShowRewarded_Ad("Skip_Punishment_Rwd", [self, offeredIn] {
      GameManager* gm = self.get();
      // A reward that arrives after this punishment ended must not send the child back again.
      if (!gm || !gm->stillRunning(offeredIn)) return;
      gm->total_cleanable = 0;
      gm->ReduceCleanable();
    });
  };
  auto close = [] {
    AdsFunctions::HideNative();
    click(ClickType::SimpleButton);
    if (AdsFunctions::instance) interstitialIf(QuarnRemoteConfig::Inter_Skip_Punish_cls, "Inter_Skip_Punish_cls");
  };
  prompt->Start_RandomTask(kSkipTitle, kSkipDesc, accept, close, true);
  closeBadge(*prompt, QuarnRemoteConfig::Inter_Skip_Punish_cls, "Inter_Skip_Punish_cls");
}

void GameManager::SetFastCleaning() {
  if (cleaningFast) {
    if (auto* ui = UI.get()) ui->InstantDialogue_Func(tr("Already have fast cleaning..."), Color::white());
    return;
  }
  RandomTask* prompt = RandomTask::instance.get();
  if (!prompt) return;
  click(ClickType::OpenPanel);
  AdsFunctions::Native("Fast_Cleaning_Rwd_mrec");
  eng::Ref<GameManager> self(this);
  const std::uint32_t offeredIn = punishments_;
  auto accept = [self, offeredIn] {
    AdsFunctions::HideNative();
    AdsFunctions::ShowRewarded_Ad("Fast_Cleaning_Rwd", [self, offeredIn] {
      GameManager* gm = self.get();
      if (gm && gm->stillRunning(offeredIn)) gm->cleaningFast = true;
    });
  };
  auto close = [] {
    click(ClickType::SimpleButton);
    AdsFunctions::HideNative();
    if (AdsFunctions::instance) interstitialIf(QuarnRemoteConfig::Inter_Fast_Clean_cls, "Inter_Fast_Clean_cls");
  };
  prompt->Start_RandomTask(tr("Fast Cleaning"), tr("Watch video <color=red>Ad</color> to clean fast..."), accept, close, true);
  closeBadge(*prompt, QuarnRemoteConfig::Inter_Fast_Clean_cls, "Inter_Fast_Clean_cls");
}

}  // namespace Tamsel
