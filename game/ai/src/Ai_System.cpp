/*
 * Carries out a walking character's state on its agent and animator and mirrors the outcome for
 * the dump. FixedUpdate picks one operation from `currentState`; that operation sets the agent's
 * speed, sometimes a destination, and raises a flag through Handle_Animations. Attack also leaves
 * a facing that LateUpdate reapplies until the next physics step clears it. Start launches the
 * routine that fills `target`, so until that has run Chasing falls back to Idle and Attack does
 * not turn. A missing agent or animator is tolerated: the helpers then do nothing.
 */
#include "game/ai/Ai_System.h"

#include <array>
#include <bit>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/Data.h"
#include "game/hub/GameManager.h"
#include "game/interaction/PlayerManager.h"

namespace Tamsel {

namespace {
// In the order Handle_Animations writes them.
const std::array<const std::string*, 7> kFlags = {
    &Ai_System::Anim_Idle,   &Ai_System::Anim_Sitting, &Ai_System::Anim_Walking, &Ai_System::Anim_Running,
    &Ai_System::Anim_Attack, &Ai_System::Anim_Dead,    &Ai_System::Anim_Other,
};
constexpr float kWaypointReach = 1.0f;   // metres, 3D
constexpr float kMinTurnSpeedSqr = 0.01f;  // (m/s)²: slower motion does not turn the character
}  // namespace

void Ai_System::Bind(eng::TypeBuilder<Ai_System>& t) {
  t.field("currentState", &Ai_System::currentState,
          "0 Idle, 1 Sitting, 2 Petrolling, 3 Chasing, 4 Attack, 5 Dead, 6 other")
      .field("isAlive", &Ai_System::isAlive, "set true at creation; false forces Dead")
      .field("m_Animator", &Ai_System::m_Animator, "bool flags Idle, Sitting, Walking, Running, Attack, Dead, Other")
      .field("m_Collider", &Ai_System::m_Collider, "the character's collider")
      .field("m_NavMeshAgent", &Ai_System::m_NavMeshAgent, "the agent that walks the character")
      .field("walkingSpeed", &Ai_System::walkingSpeed, "m/s, patrolling and chasing")
      .field("runningSpeed", &Ai_System::runningSpeed, "m/s, unused by the states")
      .field("waypoints", &Ai_System::waypoints, "the patrol loop, in order")
      .field("startAtRandomWaypoint", &Ai_System::startAtRandomWaypoint,
             "start on a waypoint drawn from the seeded random source")
      .readOnly("target", &Ai_System::target, "the player, found by the start routine")
      .readOnly("agentDestination", &Ai_System::agentDestination, "the agent's destination")
      .readOnly("raisedFlags", &Ai_System::raisedFlags, "the state flags raised on the animator")
      .readOnly("waypointIndex", &Ai_System::waypointIndex, "the waypoint patrolled to")
      .method("Handle_Animations", &Ai_System::Handle_Animations, "raise one state flag, lower the others")
      .method("LookRotation_Func", &Ai_System::LookRotation_Func, "turn toward the agent's motion");
}

void Ai_System::Start() {
  if (startAtRandomWaypoint && !waypoints.empty()) {
    index = eng::Random::Range(0, static_cast<int>(waypoints.size()));
    // If the drawn waypoint is gone, the character keeps its scene position, but the drawn index
    // stays and Petrolling searches on from it.
    if (eng::GameObject* w = waypoints[static_cast<std::size_t>(index)].get()) {
      transform().setPositionAndRotation(w->transform().position(), w->transform().rotation());
      if (eng::NavMeshAgent* agent = m_NavMeshAgent.get()) agent->Warp(w->transform().position());
    }
  }
  startRoutine(StartRoutine());
}

eng::Routine Ai_System::StartRoutine() {
  while (!GameManager::instacne) co_await Data::waitHalf;
  GM = GameManager::instacne;
  // Looked up once: if the manager has no player at this moment, `target` stays null and this
  // routine does not try again.
  if (PlayerManager* player = GM->player.get()) target = &player->gameObject();
}

void Ai_System::FixedUpdate() {
  // Cleared before the state runs, so a facing outlives one step only if Attack sets it again;
  // after a change to Idle, LateUpdate stops turning the character.
  attackFacing_.reset();
  // Not alive forces Dead; its operation runs too, so the character stops and shows it.
  if (!isAlive) currentState = States::Dead;
  switch (currentState) {
    case States::Idle: Idle(); break;
    case States::Sitting: Sitting(); break;
    case States::Petrolling: Petrolling(); break;
    case States::Chasing: Chasing(); break;
    case States::Attack: Attack(); break;
    case States::Dead: Dead(); break;
    case States::other: Custom(); break;
  }
  // Needed although Handle_Animations syncs too: Petrolling sets the destination and may advance
  // the index after raising its flag, and the base Custom calls no helper at all.
  syncReadout();
}

void Ai_System::LateUpdate() {
  if (attackFacing_) transform().setRotation(*attackFacing_);
}

void Ai_System::Idle() {
  setAgentSpeed(0);
  Handle_Animations(Anim_Idle);
}

void Ai_System::Sitting() {
  setAgentSpeed(0);
  Handle_Animations(Anim_Sitting);
}

void Ai_System::Petrolling() {
  // The waypoint at the index, or the next one that still exists.
  const int count = static_cast<int>(waypoints.size());
  // The list may have become shorter since the last step. With an empty list the loop below does
  // not run, so the modulo never divides by zero.
  if (index >= count) index = 0;
  eng::GameObject* waypoint = nullptr;
  // At most one full round, so a list of destroyed waypoints ends in Idle. With four waypoints,
  // index 3, and 3 and 0 destroyed, the index goes 3, 0, 1 and stops at 1.
  for (int tried = 0; tried < count && !waypoint; ++tried) {
    waypoint = waypoints[static_cast<std::size_t>(index)].get();
    if (!waypoint) index = (index + 1) % count;
  }
  if (!waypoint) {
    Idle();
    return;
  }
  Handle_Animations(Anim_Walking);
  setAgentSpeed(walkingSpeed);
  const eng::Vector3 point = waypoint->transform().position();
  setAgentDestination(point);
  distanceWaypoint = eng::distance(transform().position(), point);
  // Done last, so this step still heads for the old point. With three waypoints index 2 wraps to
  // 0; with a single one the index stays 0.
  if (distanceWaypoint < kWaypointReach) index = (index + 1) % count;
}

void Ai_System::Chasing() {
  eng::GameObject* t = target.get();
  if (!t) {
    Idle();
    return;
  }
  setAgentSpeed(walkingSpeed);
  setAgentDestination(t->transform().position());
  Handle_Animations(Anim_Walking);
}

void Ai_System::Attack() {
  if (eng::GameObject* t = target.get()) {
    const eng::Vector3 at = t->transform().position();
    // The squared limit 1e-8 is a distance of 0.1 mm: nearer than that there is no usable
    // direction to look in, and no facing is stored for this step.
    if ((at - transform().position()).sqrLength() > 1e-8f) {
      transform().lookAt(at);
      attackFacing_ = transform().rotation();
    }
  }
  // Only the speed is zeroed; the agent keeps its last destination, which Petrolling or Chasing
  // replaces when it next runs.
  setAgentSpeed(0);
  Handle_Animations(Anim_Attack);
}

void Ai_System::Dead() {
  setAgentSpeed(0);
  Handle_Animations(Anim_Dead);
}

void Ai_System::Handle_Animations(const std::string& _anim) {
  eng::Animator* animator = m_Animator.get();
  if (!animator) return;
  for (const std::string* flag : kFlags) {
    const bool raise = *flag == _anim;
    if (animator->getBool(*flag) != raise) animator->setBool(*flag, raise);
  }
  // This method is public and bound, so it can be called outside a physics step; syncing here
  // keeps the raised flags in the dump current then too.
  syncReadout();
}

void Ai_System::LookRotation_Func() {
  eng::NavMeshAgent* agent = m_NavMeshAgent.get();
  if (!agent) return;
  const eng::Vector3 v = agent->velocity();
  if (v.sqrLength() < kMinTurnSpeedSqr) return;
  const eng::Vector3 flat{v.x, 0, v.z};
  // Straight up or down: no horizontal heading to turn to.
  if (flat.sqrLength() < 1e-8f) return;
  const eng::Quaternion wanted = eng::Quaternion::lookRotation(flat);
  transform().setRotation(eng::Quaternion::slerp(transform().rotation(), wanted, eng::Time::deltaTime() * 100));
}

void Ai_System::setAgentSpeed(float metresPerSecond) {
  if (eng::NavMeshAgent* agent = m_NavMeshAgent.get()) agent->speed = metresPerSecond;
}

void Ai_System::setAgentDestination(eng::Vector3 point) {
  if (eng::NavMeshAgent* agent = m_NavMeshAgent.get()) agent->SetDestination(point);
}

void Ai_System::syncReadout() {
  const eng::NavMeshAgent* agent = m_NavMeshAgent.get();
  agentDestination = agent ? agent->destination() : eng::Vector3{};
  waypointIndex = index;
  // Bit i stands for kFlags[i], so Walking alone, at position 2, gives mask 4. Seven flags fit the
  // eight bits.
  std::uint8_t mask = 0;
  if (const eng::Animator* animator = m_Animator.get())
    for (std::size_t i = 0; i < kFlags.size(); ++i)
      if (animator->getBool(*kFlags[i])) mask = static_cast<std::uint8_t>(mask | (1u << i));
  // The strings are rebuilt only when the mask changed or the list's length disagrees with it:
  // mask 4 has one bit set, so one name is expected.
  if (mask == raisedMask_ && raisedFlags.size() == static_cast<std::size_t>(std::popcount(static_cast<unsigned>(mask)))) return;
  raisedMask_ = mask;
  raisedFlags.clear();
  for (std::size_t i = 0; i < kFlags.size(); ++i)
    if (mask & (1u << i)) raisedFlags.push_back(*kFlags[i]);
}

}  // namespace Tamsel
