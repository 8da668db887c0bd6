// UI_Manager: the HUD's core. The crosshair with the action button, the instant dialogue (the
// game's one channel for short messages: a pop-up that types its text and closes by itself),
// the objective bar with the current task's text, and the complete panel.
//
// Timing: the scale and typing tweens run in game time; the dialogue's 1 s hold and the
// objective display time of Init_Hint run in real time, so they end while the game is paused.
//
// The panels (pause, lose, complete), their buttons and the two punishment buttons are in
// game/hub/src/UI_Panels.cpp: every button is bound in code when the HUD starts, and the
// punishment buttons follow the game manager's cleaning state on every physics step.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tamsel {

class GameManager;

class UI_Manager : public eng::Component {
 public:
  eng::Ref<eng::ui::Image> crossHair;
  eng::Ref<eng::ui::Button> actionBtn;
  eng::Ref<eng::GameObject> generalCnvs;
  eng::Ref<eng::GameObject> completePanel;
  eng::Ref<eng::ui::Button> hintBtn;
  eng::Ref<GameManager> GM;
  eng::Ref<eng::GameObject> instantDialogue_Panel;
  eng::Ref<eng::ui::Text> instantDialogue_Txt;
  eng::Ref<eng::GameObject> objectiveBar;
  eng::Ref<eng::ui::Text> objectiveText;
  eng::Ref<eng::GameObject> dummyBannerPlace;
  bool haveObjective = false;

  // Panels and their buttons.
  eng::Ref<eng::GameObject> pausePanel;
  eng::Ref<eng::GameObject> losePanel;
  eng::Ref<eng::ui::Button> skipPunishment_Btn;  // bound by the game manager to the skip offer
  eng::Ref<eng::ui::Button> fastCleaning_Btn;
  eng::Ref<eng::ui::Button> pause_Btn, resume_Btn, revive_Btn;
  std::vector<eng::Ref<eng::ui::Button>> restart_Btns, home_Btns;
  eng::Ref<eng::ui::Button> goToModeSelection;
  // Raised by nothing in the game; the guard dog listens to reset its countdown.
  eng::Event<> failGame;
  // What the HUD puts in front of the player, as it does: the kind ("message", "objective" or
  // "panel") and the text, or the panel ("pause", "lose", "complete"). For observers that
  // keep a record; the HUD's own behaviour does not depend on it.
  eng::Event<const std::string&, const std::string&> shown;
  bool gamePause() const { return gamePause_; }

  void Awake() override;
  // Binds every HUD button, hides the MREC and sets the pause and home ad badges.
  void Start() override;
  // Shows the skip button while cleaning and the fast-cleaning button while cleaning slowly.
  void FixedUpdate() override;

  // Pause stops game time (after asking for "Pause_mrec" and maybe "Inter_Pause"); resume,
  // restart, home and revive each leave the time scale at 1. Revive hides the lose panel and
  // shows the HUD again, once the game manager has given the loss back (GameManager::Revive);
  // a loss it can't give back stays on its panel.
  void PauseFunc();
  void ResumeFunc();
  void RestartFunc();
  void HomeFunc();
  void ReviveFunc();
  // Hide the HUD, then 2 s of real time later show the lose / complete panel.
  void GameFail_Func();
  void GameWin_Func();
  void GoToMode();
  // The rewarded "Get_Play_again", whose reward restarts the level.
  void PlayAgain();
  void PlayAudio_Panel();
  void PlayAudio_Button(bool _status);

  // Green crosshair and the action button (true), or red and hidden (false).
  void HandleCrossHair(bool _status);
  // Types `_str` into the pop-up (white unless `_color`), holds it 1 s of real time, closes
  // it and then runs `_action`.
  void InstantDialogue_Func(const std::string& _str, std::optional<eng::Color> _color = std::nullopt,
                            std::function<void()> _action = {});
  // Cancels the pop-up's tweens without completing them and hides it. A hold already
  // running still ends by collapsing the pop-up and running its action.
  void InstantDialogue_Func_Stop();
  // Shows a task's objective: as a pop-up, then typed into the bar, then on screen for 7 s.
  void Set_SingleObjective(const std::string& _str, std::optional<eng::Color> _color = std::nullopt,
                           std::function<void()> _action = {});
  void End_SingleObjective();
  // Shows the objective bar for `_duration` real seconds (5 when none), with the current
  // task's objects outlined when `_isHighlighted`.
  void Init_Hint(std::optional<int> _duration = std::nullopt, std::optional<bool> _isHighlighted = std::nullopt);
  // The hint button (bound at creation): without an objective a short message; otherwise the
  // prompt "Hint!" with the MREC "Hint_mrec", whose accept asks for the rewarded "Get_Hints_Rwd"
  // (reward: the objective for 5 s, highlighted) and whose close may show "Inter_Hints_cls".
  void HintButton();

  static void Bind(eng::TypeBuilder<UI_Manager>& t);

 private:
  void typeInto(eng::ui::Text* text, const std::string& str, float seconds, std::function<void()> done);
  // Unpauses: gamePause false, time scale 1.
  void unpause();
  // After `seconds` of real time, runs `then` if this HUD still exists.
  void afterRealSeconds(float seconds, std::function<void(UI_Manager&)> then);
  static void BindPanels(eng::TypeBuilder<UI_Manager>& t);

  bool gamePause_ = false;
};

}  // namespace Tamsel
