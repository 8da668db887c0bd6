// Splash: the first screen. It loads the main menu in the background and lets it replace the
// splash only once the load is ready and `minLoadTime` has passed, showing the combined
// progress as a bar, a truncated percentage and one of seven status lines. The engine drives
// it; nothing calls it.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Translate.h"

namespace eng {
class AsyncOperation;
}

namespace Tamsel {

class Splash : public eng::Component {
 public:
  static inline const std::array<std::string_view, 7> dialogues = {
      tr("Initialising engine modules and services..."),
      tr("Loading textures, audio, and gameplay data..."),
      tr("Constructing the world and interactive elements..."),
      tr("Optimising visuals and memory usage..."),
      tr("Applying shaders and lighting effects..."),
      tr("Finalising systems and preparing gameplay..."),
      tr("Almost there, launching the experience shortly..."),
  };
  // Load progress at which an asynchronous load is ready and waits for activation.
  static constexpr float SCENE_LOAD_MAX = 0.9f;

  eng::Ref<eng::ui::Slider> slider;        // optional: combined progress 0..1
  eng::Ref<eng::ui::Text> dialogueText;    // optional: the status line
  eng::Ref<eng::ui::Text> percentageText;  // optional: "NN%"
  std::string sceneName = "MainMenu";
  float minLoadTime = 10;  // game seconds the splash is shown at least
  int lastDialogueIndex = -1;

  void Awake() override;
  void Start() override;

  // The smaller of the load share (progress / 0.9) and the time share, each clamped to 0..1.
  static float combinedProgress(float loadProgress, float elapsed, float minLoadTime);
  // The percentage label: progress x 100 truncated toward zero, then "%".
  static std::string percentLabel(float progress);
  // Which of `count` status lines covers `progress`; 1 maps to the last one.
  static int dialogueIndex(float progress, int count);

  static void Bind(eng::TypeBuilder<Splash>& t);

 private:
  eng::Routine LoadSceneRoutine();
  void UpdateUI(float progress);
  void UpdateDialogue(float progress);

  std::shared_ptr<eng::AsyncOperation> operation_;
  float elapsed_ = 0;
};

}  // namespace Tamsel
