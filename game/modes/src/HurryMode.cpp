/*
 * Runs a house countdown in fixed steps and turns it into a warning sting, a loss and a limited
 * number of revives. Start decides whether this section is the one in play and, if so, leaves a
 * revive callback in the world's HubLinks. FixedUpdate counts the time off and calls GameLost at
 * zero; the callback then leads to revive, which restarts the same clock. The running_ flag
 * divides the two: FixedUpdate works only while it is set, revive only while it is clear.
 */
#include "game/modes/HurryMode.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameMode.h"
#include "game/core/WorldState.h"
#include "game/hub/GameManager.h"
#include "game/hub/HubLinks.h"
#include "game/hub/UI_Manager.h"

namespace Tamsel {

void HurryMode::Bind(eng::TypeBuilder<HurryMode>& t) {
  t.field("timeLimit", &HurryMode::timeLimit, "game seconds for the whole house").range(1, 3600)
      .field("warningAt", &HurryMode::warningAt, "game seconds left when the warning sting sounds").range(0, 3600)
      .field("fatherWalkingSpeed", &HurryMode::fatherWalkingSpeed, "m/s, the father's walk in Hurry").range(0.1, 10)
      .field("dogCatchSeconds", &HurryMode::dogCatchSeconds, "seconds in a hungry dog's zone before it catches")
      .range(0.1, 60)
      .field("reviveSeconds", &HurryMode::reviveSeconds, "game seconds the lose panel's Revive puts back on the clock")
      .range(1, 3600)
      .field("revives", &HurryMode::revives, "revives a house may have after time runs out; 0: none offered")
      .range(0, 100)
      .field("clockPanel", &HurryMode::clockPanel, "the HUD's clock, shown only in Hurry")
      .field("clockText", &HurryMode::clockText, "minutes and seconds left")
      .field("warningSting", &HurryMode::warningSting, "the sting at warningAt seconds left")
      .field("loseTitle", &HurryMode::loseTitle, "the lose panel's title; says timeUpTitle when time runs out")
      .field("timeUpTitle", &HurryMode::timeUpTitle, "the lose panel's title for a house lost on the clock")
      .readOnly("timeLeft", &HurryMode::timeLeft, "game seconds left on the house clock")
      .readOnly("warned", &HurryMode::warned, "the warning sting has sounded")
      .readOnly("revivesLeft", &HurryMode::revivesLeft_, "revives still to be had in this house");
}

namespace {
constexpr double kStepSlack = 1e-6;  // seconds: a fixed step's rounding, never a step
}

void HurryMode::Start() {
  const GameManager* gm = GameManager::instacne.get();
  // Being present in the scene is not enough: the section must be the very one the hub returns,
  // otherwise the clock panel is hidden and FixedUpdate does nothing.
  running_ = gm && gm->hurry() == this;
  timeLeft = timeLimit;
  elapsed_ = 0;
  limit_ = timeLimit;
  warned = false;
  revivesLeft_ = revives;
  if (eng::GameObject* panel = clockPanel.get()) panel->setActive(running_);
  if (!running_) return;
  showClock();
  // The callback can be called after this component is gone, so it holds a Ref and answers false
  // when that is empty.
  eng::Ref<HurryMode> self(this);
  WorldState<HubLinks>::of(world()).reviveLoss = [self] {
    HurryMode* hurry = self.get();
    return hurry && hurry->revive();
  };
}

bool HurryMode::revive() {
  // A running clock is refused before the count is touched, so a repeated call cannot use up a
  // second revive.
  if (running_ || revivesLeft_ <= 0) return false;
  --revivesLeft_;
  // The limit moves and elapsed_ keeps counting: a house lost at 300 seconds with a revive of 60
  // gets a limit of 360, which leaves 60.
  limit_ = elapsed_ + reviveSeconds;
  timeLeft = reviveSeconds;
  // A revive that starts at or below the warning mark counts as already warned: with warningAt 30,
  // a revive of 20 stays silent, while one of 60 sounds the sting again at 30.
  warned = reviveSeconds <= warningAt;
  running_ = true;
  showClock();
  return true;
}

void HurryMode::FixedUpdate() {
  if (!running_) return;
  GameManager* gm = GameManager::instacne.get();
  // A house that ended in another way stops the clock here, before another step is taken off.
  if (!gm || gm->isGameOver) {
    running_ = false;
    return;
  }
  // Summed in double, so a limit of whole steps runs out on its last step, not one later.
  elapsed_ += eng::Time::fixedDeltaTime();
  const double left = limit_ - elapsed_;
  timeLeft = static_cast<float>(left);
  // The slack keeps a tiny rounding remainder from delaying the sting by a whole step; warned
  // makes it sound once per countdown.
  if (!warned && left <= static_cast<double>(warningAt) + kStepSlack) {
    warned = true;
    if (AudioManager* audio = AudioManager::instance.get(); audio && warningSting) audio->Play_Sfx(warningSting);
  }
  if (left <= kStepSlack) {
    // Set to exactly 0 because showClock rounds up: a remainder of 0.0000005 would otherwise count
    // as 1 second.
    timeLeft = 0;
    running_ = false;
    showClock();
    if (eng::ui::Text* title = loseTitle.get()) title->text = timeUpTitle;
    // The panel offers Revive only while one is left.
    if (const UI_Manager* ui = gm->UI.get(); ui && ui->revive_Btn)
      ui->revive_Btn->gameObject().setActive(revivesLeft_ > 0);
    // Called last, when the clock is stopped, the title set and the Revive button switched; revive
    // would refuse while running_ was still set.
    gm->GameLost();
    return;
  }
  showClock();
}

void HurryMode::showClock() {
  // Rounded up, so 59.2 counts as 60 and 0 is reached only when the time is gone. The initial -1
  // in shownSeconds_ matches no time left, so the first call writes the label.
  const int whole = static_cast<int>(std::ceil(timeLeft));
  if (whole == shownSeconds_) return;
  shownSeconds_ = whole;
  if (eng::ui::Text* text = clockText.get()) text->text = MinutesSeconds(timeLeft);
}

}  // namespace Tamsel
