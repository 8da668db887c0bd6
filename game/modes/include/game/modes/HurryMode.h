// HurryMode: the Hurry mode's section of the house's scene data and its house clock. In Hurry
// the whole house must be escaped within `timeLimit` seconds of game time: the clock on the
// HUD counts down (a pause or a modal ad stops it with the game's time), a sting sounds at
// `warningAt` seconds left, and at 0 the game is lost through the lose panel. Its Revive puts
// `reviveSeconds` back on the clock, `revives` times a house; after that the panel offers
// only restart and home, since a clock given back for free every time is no clock. The father walks
// at `fatherWalkingSpeed` and the dog catches after `dogCatchSeconds`. In any other mode the
// section does nothing and its clock stays hidden.
#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/Translate.h"

namespace Tamsel {

class GameManager;

class HurryMode : public eng::Component {
 public:
  float timeLimit = 300;           // game seconds for the whole house
  float warningAt = 30;            // game seconds left when the warning sting sounds
  float fatherWalkingSpeed = 2.1f;  // m/s, the father's patrol and chase in Hurry
  float dogCatchSeconds = 6;       // seconds in a hungry dog's zone before it catches, in Hurry
  float reviveSeconds = 60;        // game seconds a revive puts back on the clock
  int revives = 1;                 // revives a house may have; 0: the lose panel offers none
  eng::Ref<eng::GameObject> clockPanel;  // the HUD's clock; shown only in Hurry
  eng::Ref<eng::ui::Text> clockText;     // "m:ss" left on the clock
  eng::AudioClipRef warningSting;        // played through the audio manager's effects
  eng::Ref<eng::ui::Text> loseTitle;     // the lose panel's title, which says why when time runs out
  std::string timeUpTitle = tr("Time's up!");

  // Arms the clock when the hub plays this house in Hurry with this section; else hides it.
  void Start() override;
  // One physics step off the clock (none run while the game is paused); the sting when it
  // passes warningAt, the loss at 0. Stops once the house is over.
  void FixedUpdate() override;

  bool running() const { return running_; }
  float secondsLeft() const { return timeLeft; }
  int revivesLeft() const { return revivesLeft_; }

  static void Bind(eng::TypeBuilder<HurryMode>& t);

 private:
  void showClock();
  // The lose panel's Revive after the clock ran out: reviveSeconds on the clock, running
  // again, the sting armed again if they start above warningAt. False with none left.
  bool revive();

  bool running_ = false;
  double elapsed_ = 0;     // game seconds counted off
  double limit_ = 0;       // game seconds the clock runs out at: timeLimit, then moved by revives
  int shownSeconds_ = -1;  // whole seconds on the label, to write the text only when it changes
  // Read-only mirrors for the dump and the driver.
  float timeLeft = 0;
  bool warned = false;
  int revivesLeft_ = 0;
};

}  // namespace Tamsel
