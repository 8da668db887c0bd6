// Ai_System: the base of the game's walking characters. Every physics step it runs the
// behaviour of `currentState` on the character's navigation agent (speed, destination) and
// animator (one state flag raised at a time). Choosing the next state is the deriving class's
// job: it overrides FixedUpdate, calls this one first and then assigns `currentState`.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshComponents.h"
#include "engine/physics/Collider.h"
#include "game/ai/IState.h"

namespace Tamsel {

class GameManager;

class Ai_System : public eng::Component, public IState {
 public:
  // Animator flags of the states, one bool parameter each. Running is never raised here.
  static inline const std::string Anim_Idle = "Idle";
  static inline const std::string Anim_Sitting = "Sitting";
  static inline const std::string Anim_Walking = "Walking";
  static inline const std::string Anim_Running = "Running";
  static inline const std::string Anim_Attack = "Attack";
  static inline const std::string Anim_Dead = "Dead";
  static inline const std::string Anim_Other = "Other";

  States currentState = States::Idle;  // run on each physics step
  bool isAlive = true;                 // set at creation; false forces Dead
  eng::Ref<eng::Animator> m_Animator;
  eng::Ref<eng::Collider> m_Collider;  // for the scene and deriving classes; unused here
  eng::Ref<eng::NavMeshAgent> m_NavMeshAgent;
  float walkingSpeed = 1.5f;  // m/s, patrolling and chasing
  float runningSpeed = 2.5f;  // m/s, scene data only: no state runs
  // The patrol loop in order; a waypoint that is missing or destroyed is skipped.
  std::vector<eng::Ref<eng::GameObject>> waypoints;
  // At start the character is put on a waypoint drawn from the seeded random source and
  // patrols on from there, so runs with different seeds begin differently.
  bool startAtRandomWaypoint = false;

  void Awake() override { isAlive = true; }
  void Start() override;
  // Waits in 0.5 s game-time steps for the game manager, keeps it in GM and the player's
  // object in `target`. Deriving routines co_await this one first.
  virtual eng::Routine StartRoutine();
  // Runs the current state's operation; a character that is not alive is put in Dead first.
  void FixedUpdate() override;
  // Keeps the facing the attack chose: the agent turns its object every frame otherwise.
  void LateUpdate() override;

  // Each sets the agent and the animator every time it runs, so a state change takes effect
  // on the next physics step without enter or exit actions.
  void Idle() override;
  void Sitting() override;
  // Walks to the waypoint at the patrol index; within 1 m (3D) the index moves to the next
  // one, wrapping, and the agent is sent there on the following step. No waypoints: Idle.
  void Petrolling() override;
  // Walks after the target; no target: Idle.
  void Chasing() override;
  // Faces the target at once (full 3D) and stands.
  void Attack() override;
  void Dead() override;
  void Custom() override {}

  // Raises the flag named `_anim` and lowers the other six, writing only the flags whose
  // value changes. A name that is none of the seven lowers all of them.
  void Handle_Animations(const std::string& _anim);
  // Turns the character toward its horizontal motion, interpolated by (frame time x 100).
  // For agents whose updateRotation is off; nothing without an agent or below 0.1 m/s.
  void LookRotation_Func();

  int patrolIndex() const { return index; }
  float waypointDistance() const { return distanceWaypoint; }  // metres, at the last patrol step
  eng::GameObject* targetObject() const { return target.get(); }
  GameManager* gameManager() const { return GM.get(); }

  static void Bind(eng::TypeBuilder<Ai_System>& t);

 protected:
  // Abstract: only deriving classes are created.
  Ai_System() = default;

  void setAgentSpeed(float metresPerSecond);
  void setAgentDestination(eng::Vector3 point);

  eng::Ref<eng::GameObject> target;  // the player's object once the start routine has run
  eng::Ref<GameManager> GM;

 private:
  // Copies what the debug dump shows (agent destination, raised flags, patrol index) into
  // the read-only fields below.
  void syncReadout();

  int index = 0;
  float distanceWaypoint = 0;
  std::optional<eng::Quaternion> attackFacing_;  // set by Attack, cleared each physics step

  // Read-only mirrors for the dump; scene data that writes them does not load.
  eng::Vector3 agentDestination;
  std::vector<std::string> raisedFlags;
  int waypointIndex = 0;
  std::uint8_t raisedMask_ = 0;
};

}  // namespace Tamsel
