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

  // Act on the current state, perceive, decide.
  void FixedUpdate() override;
  // Keeps a seated father exactly on his seat: the agent moves and turns its object every frame.
  void LateUpdate() override;
  // Starts the punishment; called by the attack clip's event.
  void Attack_Func();

  // Metres to the child while pursuing; +infinity otherwise.
  float pursuitDistance() const { return distance; }

  static void Bind(eng::TypeBuilder<Parent>& t);

 private:
  void DetectPlayer();
  void Ai_BehaviourHandle();
  void pursue();

  float distance = std::numeric_limits<float>::infinity();
  bool seated_ = false;  // the last decision put him on his seat
};

}  // namespace Tamsel

// The names scene data and the dump use (the numbers are read too).
template <>
struct eng::EnumNames<Tamsel::Parent::ParentType> {
  static constexpr EnumName<Tamsel::Parent::ParentType> values[] = {
      {Tamsel::Parent::ParentType::Father, "Father"},
      {Tamsel::Parent::ParentType::Mother, "Mother"}};
};
