// FootstepSound: a walking character's steps, heard from where it walks. Put on the parent
// next to its NavMeshAgent, with a positional AudioSource (spatialBlend 1) on the same body:
// every `stride` metres the agent covers, one footstep plays from the source, so the cadence
// follows the walking speed and stops when the character stands, sits or attacks. Steps are
// effects: they sound only while the stored "Sound_" switch is on.
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMeshComponents.h"

namespace Tamsel {

class FootstepSound : public eng::Component {
 public:
  eng::Ref<eng::NavMeshAgent> agent;  // whose walking paces the steps; unset: the object's own
  eng::Ref<eng::AudioSource> source;  // positional: the steps come from its object; unset: the object's own
  eng::AudioClipRef clip;             // one step
  float stride = 0.75f;               // metres walked between two steps (1.5 m/s: two a second)
  float minSpeed = 0.25f;             // m/s: slower counts as standing (turning on the spot)

  void Awake() override;
  // Walked distance in game time, so a paused game walks and steps no further.
  void Update() override;

  int stepsPlayed() const { return steps_; }

  static void Bind(eng::TypeBuilder<FootstepSound>& t);

 private:
  float walked_ = 0;  // metres since the last step
  int steps_ = 0;
};

}  // namespace Tamsel
