/*
 * Turns the zone's calls into barking, a countdown and finally a punishment. Enter_Trigger runs
 * once per physics step while the child is inside and takes one step off the countdown;
 * Exit_Trigger is the common reset for leaving, for a running punishment and for the start.
 */
#include "game/adversaries/Dog.h"

#include "engine/core/Time.h"
#include "game/adversaries/CatchReport.h"
#include "game/captions/Captions.h"
#include "game/hub/GameManager.h"
#include "game/hub/UI_Manager.h"
#include "game/modes/HurryMode.h"

namespace Tamsel {

void Dog::Bind(eng::TypeBuilder<Dog>& t) {
  t.field("dogAnim", &Dog::dogAnim, "bool flags Dog_Eating, Dog_Idle, Dog_Attack")
      .field("barking", &Dog::barking, "the barking sound")
      .field("isEating", &Dog::isEating, "fed at the bowl; the dog ignores the child")
      .field("item", &Dog::item, "the guarded key; feeding the dog frees it")
      .readOnly("endGame", &Dog::endGame, "seconds left before the child is caught")
      .readOnly("raisedFlag", &Dog::raisedFlag, "the animator flag raised last")
      .readOnly("isBarking", &Dog::isBarking, "the barking sound plays");
}

eng::Routine Dog::StartRoutine() {
  co_await TriggerSystem::StartRoutine();
  // Needs the hub that the base routine waits for: without it Exit_Trigger returns before choosing
  // a pose.
  Exit_Trigger();
  GameManager* gm = GM.get();
  UI_Manager* ui = gm ? gm->UI.get() : nullptr;
  if (!ui) co_return;
  eng::Ref<Dog> self(this);
  ui->failGame.addListener([self] {
    if (Dog* dog = self.get()) dog->endGame = dog->catchSeconds();
  });
}

void Dog::Enter_Trigger() {
  GameManager* gm = GM.get();
  if (!gm) return;
  if (isEating) {
    stopBarking();
    pose(Anim_Eating);
    endGame = catchSeconds();
    return;
  }
  if (gm->isCleaning) {
    Exit_Trigger();
    return;
  }
  // Called every step, so a bark already playing is left to run on instead of starting over.
  if (auto* bark = barking.get(); bark && !bark->isPlaying()) bark->play();
  isBarking = true;
  Captions::Cue(this, Captions::DogBarking, true);
  pose(Anim_Attack);
  // At 0 the countdown stays put until a reset, so one stay in the zone punishes once. With steps
  // of 0.02 s, 10 s take about 500 calls.
  if (endGame > 0) {
    // Zone calls come once per physics step.
    endGame -= eng::Time::fixedDeltaTime();
    if (endGame <= 0) {
      endGame = 0;
      // Comes before Punishment, because Caught names nobody once isCleaning is set.
      CatchReport::Caught(world(), Catcher::Dog);
      gm->Punishment();
    }
  }
}

void Dog::Exit_Trigger() {
  stopBarking();
  endGame = catchSeconds();
  if (!GM) return;
  pose(isEating ? Anim_Eating : Anim_Idle);
}

float Dog::catchSeconds() const {
  const GameManager* gm = GM.get();
  if (const HurryMode* hurry = gm ? gm->hurry() : nullptr) return hurry->dogCatchSeconds;
  return kCatchSeconds;
}

void Dog::pose(const std::string& flag) {
  eng::Animator* anim = dogAnim.get();
  // Already in this pose: the flags are not written again on every step.
  if (!anim || anim->getBool(flag)) return;
  raisedFlag = flag;
  for (const std::string* f : {&Anim_Eating, &Anim_Idle, &Anim_Attack}) anim->setBool(*f, *f == flag);
}

void Dog::stopBarking() {
  Captions::Cue(this, Captions::DogBarking, false);
  isBarking = false;
  if (auto* bark = barking.get(); bark && bark->isPlaying()) bark->stop();
}

}  // namespace Tamsel
