// Hearing: the noises the child makes and the parents who hear them, in the modes that list
// it (`modes`; the free mode has none, so there the house is as deaf as ever).
//
// A noise has a loudness in metres: how far along the floor it carries before it has died
// away. It travels the navigation mesh's path from where it was made to each parent, and each
// closed door the path goes through takes `closedDoorPenalty` metres off it, so an open door
// carries it farther. What is left when it reaches a parent is heard when it is above that
// parent's `hearingThreshold`; he then comes to look (Parent::Hear). Hearing never catches:
// only sight does.
//
// The noises: sprinting (one every `sprintEverySeconds` of game time while the child runs), a
// door, drawer or cabinet door opened in a hurry (while the sprint is held), an item put down
// in a hurry, the oven door, and the keypad's wrong-code buzz. Whoever makes one calls
// noise::make() (game/core/Noise.h), which reaches Make(); with no Hearing in the scene, or
// outside its modes, that does nothing.
#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/GameMode.h"
#include "game/core/Noise.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMesh.h"

namespace Tamsel {

class Parent;

class Hearing : public eng::Component {
 public:
  using Noise = ::Tamsel::Noise;

  static inline eng::Ref<Hearing> instance;

  // Metres each noise carries along the floor through open doorways.
  float sprintLoudness = 6;
  float doorLoudness = 8;
  float drawerLoudness = 7;
  float itemDroppedLoudness = 6;
  float ovenDoorLoudness = 9;
  float keypadBuzzLoudness = 10;
  float closedDoorPenalty = 6;      // metres a closed door on the way takes off a noise
  float sprintEverySeconds = 0.5f;  // game seconds between two noises of a running child
  std::vector<GameMode> modes;      // the game modes in which parents hear

  // The child made `noise` at `where` (a point on or near the floor).
  static void Make(Noise noise, eng::Vector3 where);
  // The child made `noise` where the child stands.
  static void MakeAtChild(Noise noise);
  // The child is in a hurry: the sprint is held. Doors and items handled now are loud.
  static bool ChildInAHurry();

  // Hearing is on: enabled, and the house's mode (the hub's, at start) is one of `modes`.
  bool listening() const;
  float loudness(Noise noise) const;
  // What is left of a noise of `loudness` made at `from` when it reaches `to` along the
  // floor: the loudness less the path's length and the closed doors' penalty. None when the
  // floor has no path between them.
  std::optional<float> carried(float loudness, eng::Vector3 from, eng::Vector3 to) const;
  // Closed doors whose doorway `path` passes through.
  int closedDoorsOn(const eng::NavPath& path) const;
  // The noise reaches each parent (active, not busy with the child) and those who hear it
  // come to look. Does nothing while not listening.
  void emit(Noise noise, eng::Vector3 where);
  // emit() where the child stands; `noise` is a Noise's number (for scripts and the dump).
  void emitAtChild(int noise);

  // Noises some parent heard and came to look for, since the house started.
  int heardCount() const { return heardCount_; }

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  static void Bind(eng::TypeBuilder<Hearing>& t);

 private:
  GameMode mode_ = GameMode::Free;  // the hub's, read at Start
  float sprintFor_ = 0;       // game seconds the child has run since the last sprint noise
  int heardCount_ = 0;        // noises some parent heard and came to look for
};

}  // namespace Tamsel
