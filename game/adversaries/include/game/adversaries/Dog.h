// Dog: the guard dog's zone beside the store key. While the child stands in it and the dog has
// not been fed, the dog barks in its attack pose and counts down 10 s of physics steps; at 0
// the child is punished. Leaving the zone, feeding the dog (DogBowl) or a running punishment
// put the countdown back to 10. A fed dog eats and ignores the child for the rest of the run.
// Exactly one of its animator flags "Dog_Eating", "Dog_Idle", "Dog_Attack" is raised.
#pragma once
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "game/inventory/InventoryItem.h"
#include "game/triggers/TriggerSystem.h"

namespace Tamsel {

class Dog : public TriggerSystem {
 public:
  static constexpr float kCatchSeconds = 10;  // uninterrupted seconds in the zone of a hungry dog
  static inline const std::string Anim_Eating = "Dog_Eating";
  static inline const std::string Anim_Idle = "Dog_Idle";
  static inline const std::string Anim_Attack = "Dog_Attack";

  eng::Ref<eng::Animator> dogAnim;
  eng::Ref<eng::AudioSource> barking;
  bool isEating = false;           // set by the bowl; never cleared
  eng::Ref<::InventoryItem> item;  // the guarded key; the bowl sets its dogEating

  // The zone's wait for the hub, then the resting pose and the HUD's failGame listener.
  eng::Routine StartRoutine() override;
  void Enter_Trigger() override;
  void Exit_Trigger() override;

  float countdown() const { return endGame; }  // seconds left before the child is caught
  // Seconds of the full countdown: kCatchSeconds, or the Hurry section's in Hurry.
  float catchSeconds() const;
  // The child is in the zone of this hungry dog, which barks and counts down.
  bool barkingAtChild() const { return isBarking; }

  static void Bind(eng::TypeBuilder<Dog>& t);

 private:
  // Raises `flag` and lowers the other two, unless it is already raised.
  void pose(const std::string& flag);
  void stopBarking();

  float endGame = kCatchSeconds;
  // Read-only mirrors for the debug dump and the driver.
  std::string raisedFlag;
  bool isBarking = false;
};

}  // namespace Tamsel
