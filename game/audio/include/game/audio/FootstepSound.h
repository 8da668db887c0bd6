// FootstepSound: a walking character's steps. On a parent, next to its NavMeshAgent with a
// positional AudioSource (spatialBlend 1) on the same body, the steps are heard from where it
// walks; on the child (no agent) it follows its own object's movement and plays on a plain
// source, quietly. Every `stride` metres covered, one footstep plays, so the cadence follows
// the walking speed (a sprint steps faster) and stops when the character stands, sits or
// attacks. Inside one of `tileRooms` the step is `tileClip` (the kitchen's and washroom's
// tiles), elsewhere `clip` (the boards). Steps are effects: they sound only while the stored
// "Sound_" switch is on.
#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMeshComponents.h"
#include "engine/render/Room.h"

namespace Tamsel {

class FootstepSound : public eng::Component {
 public:
  eng::Ref<eng::NavMeshAgent> agent;  // whose walking paces the steps; unset: the object's own,
                                      // and with none there, the object's own movement
  eng::Ref<eng::AudioSource> source;  // the steps come from it; unset: the object's own
  eng::AudioClipRef clip;             // one step on the default floor (boards)
  eng::AudioClipRef tileClip;         // one step in a tiled room; unset: `clip` everywhere
  std::vector<eng::Ref<eng::Room>> tileRooms;  // rooms with a tiled floor
  float stride = 0.75f;               // metres walked between two steps (1.5 m/s: two a second)
  float minSpeed = 0.25f;             // m/s: slower counts as standing (turning on the spot)
  float volume = 1;                   // scale of every step, 0..1

  void Awake() override;
  // Walked distance in game time, so a paused game walks and steps no further.
  void Update() override;

  int stepsPlayed() const { return steps_; }
  // The clip a step at `position` plays.
  eng::AudioClipRef clipAt(eng::Vector3 position) const;

  static void Bind(eng::TypeBuilder<FootstepSound>& t);

 private:
  float speedNow();

  float walked_ = 0;  // metres since the last step
  int steps_ = 0;
  bool placed_ = false;       // last_ holds a position (movement mode)
  eng::Vector3 last_;         // where the object stood last frame (movement mode)
};

}  // namespace Tamsel
