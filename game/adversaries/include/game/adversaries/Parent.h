// Parent: the father or mother who walks the house on Ai_System's states. Every physics step
// it first acts on the state chosen last step, then looks for the child (a sphere of
// `viewDistance` around the eye point, a horizontal cone of `viewAngle`, walls on
// `obstacleLayer` blocking), then chooses the next state: a parent who sees the child (or a
// father alerted by the exhaust button) walks after the child and attacks within 1 m; a father
// who is not after the child goes back to his seat (the first waypoint) and sits, a mother
// patrols. Nobody pursues while a punishment runs. The attack clip's event calls Attack_Func,
// which starts the punishment. Inert until the start routine has found the game manager.
#pragma once
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/TypeRegistry.h"
#include "game/ai/Ai_System.h"

namespace Tamsel {

class Parent : public Ai_System {
 public:
  enum class ParentType : std::int32_t { Father = 0, Mother = 1 };

  float viewDistance = 2.5f;  // metres, radius of the sight sphere around the eye point
  float viewAngle = 55;       // degrees, the full horizontal view angle
  eng::Ref<eng::GameObject> eyePoint;  // position and facing of the eyes; none: the parent's own
  int playerLayer = 0;    // layer mask of the child's colliders
  int obstacleLayer = 0;  // layer mask of what blocks the view
  bool detectKid = false;  // sees the child; changed only by the perception step
  ParentType parentType = ParentType::Father;  // any value but Father behaves as Mother
  // Where the house has ears (Hearing): metres of a noise left on reaching him above which he
  // comes to look, and the game seconds he stands there looking about before going back.
  float hearingThreshold = 0;
  float lookAroundSeconds = 4;
  float lookAroundDegrees = 60;  // he turns this far to either side while looking

  // The hub's wait, then the mode's pace: in Hurry the father walks at the section's speed.
  eng::Routine StartRoutine() override;
  // Act on the current state, perceive, decide.
  void FixedUpdate() override;
  // Keeps a seated father exactly on his seat: the agent moves and turns its object every frame.
  void LateUpdate() override;
  // Starts the punishment; called by the attack clip's event.
  void Attack_Func();

  // He heard a noise at `where`: unless busy with the child (pursuing, or a punishment runs)
  // he walks there, looks around and goes back. Returns whether he comes.
  bool Hear(eng::Vector3 where);
  // Walking to a noise or looking around where it was.
  bool comingToLook() const { return noiseAt_.has_value(); }
  // The operation of the `other` state: the walk to the noise and the look around.
  void Custom() override;

  // Metres to the child while pursuing; +infinity otherwise.
  float pursuitDistance() const { return distance; }

  static void Bind(eng::TypeBuilder<Parent>& t);

 private:
  void DetectPlayer();
  void Ai_BehaviourHandle();
  void pursue();
  // Still coming to look for a noise (no punishment runs): puts him in the `other` state.
  bool lookingForNoise(const GameManager& gm);
  void forgetNoise();

  float distance = std::numeric_limits<float>::infinity();
  bool seated_ = false;  // the last decision put him on his seat
  std::optional<eng::Vector3> noiseAt_;  // the noise he is coming to look for
  float lookedFor_ = -1;                 // game seconds looking about there; < 0: still walking
  float walkedFor_ = 0;                  // game seconds walking to it (he gives up after a while)
  float lookYaw_ = 0;                    // degrees, his facing when he started looking
  bool comingToLook_ = false;            // read-only mirror for the dump
};

}  // namespace Tamsel

// The names scene data and the dump use (the numbers are read too).
template <>
struct eng::EnumNames<Tamsel::Parent::ParentType> {
  static constexpr EnumName<Tamsel::Parent::ParentType> values[] = {
      {Tamsel::Parent::ParentType::Father, "Father"},
      {Tamsel::Parent::ParentType::Mother, "Mother"}};
};
