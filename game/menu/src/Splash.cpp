/*
 * Loads the next scene in the background while a splash screen shows one combined progress value.
 * Start launches LoadSceneRoutine, which each frame folds the load's progress and the elapsed time
 * into a number from 0 to 1 and hands it to the bar, the label and the status line. The new scene
 * is held back until that number reaches 1, so both the load and the minimum time have to be
 * complete first.
 */
#include "game/menu/Splash.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace Tamsel {

void Splash::Bind(eng::TypeBuilder<Splash>& t) {
  t.field("slider", &Splash::slider, "progress bar, 0..1 (optional)")
      .field("dialogueText", &Splash::dialogueText, "status line (optional)")
      .field("percentageText", &Splash::percentageText, "percentage label (optional)")
      .field("sceneName", &Splash::sceneName, "scene loaded in the background")
      .field("minLoadTime", &Splash::minLoadTime, "game seconds the splash stays at least");
}

float Splash::combinedProgress(float loadProgress, float elapsed, float minLoad) {
  const float loadShare = eng::mathf::clamp01(loadProgress / SCENE_LOAD_MAX);
  // A zero minimum means no wait: the time share is full at once.
  const float timeShare = minLoad > 0 ? eng::mathf::clamp01(elapsed / minLoad) : 1.0f;
  // The slower share decides: with a finished load, 1 second elapsed and a minimum of 4, the
  // result is 0.25.
  return std::min(loadShare, timeShare);
}

std::string Splash::percentLabel(float progress) {
  // Truncated and not rounded, so 0.999 still reads "99%" and "100%" needs a full 1.
  return std::to_string(static_cast<int>(std::trunc(progress * 100.0f))) + "%";
}

int Splash::dialogueIndex(float progress, int count) {
  if (count <= 0) return -1;
  const int i = static_cast<int>(std::trunc(static_cast<float>(count) * progress));
  // Progress 1 would index one past the end: with 4 lines, 0.5 gives 2, while 1 gives 4 and is
  // clamped to 3.
  return std::clamp(i, 0, count - 1);
}

void Splash::Awake() {
  if (auto* s = slider.get()) s->setValue(0);
  if (auto* t = dialogueText.get(); t && !dialogues.empty()) t->setText(std::string(dialogues[0]));
}

void Splash::Start() { startRoutine(LoadSceneRoutine()); }

eng::Routine Splash::LoadSceneRoutine() {
  operation_ = world().scenes().loadSceneAsync(sceneName, eng::LoadSceneMode::Single);
  // Without this the scene could switch as soon as it is loaded, before minLoadTime has passed.
  operation_->allowSceneActivation = false;
  elapsed_ = 0;
  while (!operation_->isDone()) {
    elapsed_ += eng::Time::deltaTime();
    const float progress = combinedProgress(operation_->progress(), elapsed_, minLoadTime);
    UpdateUI(progress);
    UpdateDialogue(progress);
    if (progress >= 1) operation_->allowSceneActivation = true;
    co_await eng::NextFrame{};
  }
  // Still here: the load ended without replacing this scene.
  if (!operation_->error().empty()) eng::Log::error("Splash: '" + sceneName + "' did not load: " + operation_->error());
}

void Splash::UpdateUI(float progress) {
  if (auto* s = slider.get()) s->setValue(progress);
  if (auto* t = percentageText.get()) t->setText(percentLabel(progress));
}

void Splash::UpdateDialogue(float progress) {
  auto* t = dialogueText.get();
  if (!t || dialogues.empty()) return;
  const int index = dialogueIndex(progress, static_cast<int>(dialogues.size()));
  // The text is written only when progress enters another line's share, not on each frame.
  if (index == lastDialogueIndex) return;
  lastDialogueIndex = index;
  t->setText(std::string(dialogues[static_cast<std::size_t>(index)]));
}

}  // namespace Tamsel
