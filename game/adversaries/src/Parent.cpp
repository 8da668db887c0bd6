/*
 * Drives a parent through sight, hearing and pursuit. Each FixedUpdate lets Ai_System act on the
 * current state, refreshes detectKid in DetectPlayer and picks the state for the next step in
 * Ai_BehaviourHandle. Hear only stores a noise; the decision step then chooses the `other` state,
 * whose operation Custom walks there and looks around until it clears the noise. LateUpdate has
 * the last word on rotation while he looks about, and on position and rotation while he sits.
 */
#include "game/adversaries/Parent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshComponents.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsService.h"
#include "game/adversaries/CatchReport.h"
#include "game/captions/Captions.h"
#include "game/hub/GameManager.h"
#include "game/interaction/PlayerManager.h"
#include "game/modes/HurryMode.h"
#include "game/night/Night.h"

namespace Tamsel {

namespace {

constexpr float kReach = 1.0f;               // metres: attack within, and "at the seat" within
constexpr float kNormalizeEpsilon = 1e-5f;   // shorter vectors normalise to zero
constexpr float kAngleEpsilon = 1e-15f;      // below this the angle reads 0
constexpr float kRadToDeg = 57.29578f;
// Game seconds a parent walks toward a noise before he gives up (a blocked way, say).
constexpr float kGiveUpWalkingSeconds = 30;

// A zero result makes angleBetween answer 0, so a child straight above or below the eyes counts as
// in front.
eng::Vector3 normalizeOrZero(eng::Vector3 v) {
  const float length = v.length();
  return length > kNormalizeEpsilon ? v / length : eng::Vector3{};
}

// Degrees between two directions; 0 when either is zero.
float angleBetween(eng::Vector3 a, eng::Vector3 b) {
  const float root = std::sqrt(a.sqrLength() * b.sqrLength());
  if (root < kAngleEpsilon) return 0;
  // Rounding can push the cosine slightly past 1, where acos gives no number; the clamp prevents
  // that.
  return std::acos(std::clamp(eng::dot(a, b) / root, -1.0f, 1.0f)) * kRadToDeg;
}

}  // namespace

void Parent::Bind(eng::TypeBuilder<Parent>& t) {
  t.field("viewDistance", &Parent::viewDistance, "metres, radius of the sight sphere around the eye point")
      .field("viewAngle", &Parent::viewAngle, "degrees, full horizontal view angle (the child must be within half)")
      .field("eyePoint", &Parent::eyePoint, "position and facing of the eyes")
      .field("playerLayer", &Parent::playerLayer, "layer mask of the child's colliders")
      .field("obstacleLayer", &Parent::obstacleLayer, "layer mask of what blocks the view")
      .field("detectKid", &Parent::detectKid, "the parent sees the child")
      .field("parentType", &Parent::parentType, "0 father (sits at the first waypoint), 1 mother (patrols)")
      .field("hearingThreshold", &Parent::hearingThreshold, "metres of a noise left on reaching him above which he comes to look")
      .field("lookAroundSeconds", &Parent::lookAroundSeconds, "game seconds he looks about where he heard a noise")
      .range(0, 60)
      .field("lookAroundDegrees", &Parent::lookAroundDegrees, "degrees he turns to either side while looking about")
      .range(0, 180)
      .readOnly("comingToLook", &Parent::comingToLook_, "walking to a noise or looking about there")
      .readOnly("distance", &Parent::distance, "metres to the child while pursuing, else infinity")
      .method("Attack_Func", &Parent::Attack_Func, "start the punishment; the attack clip's event");
}

eng::Routine Parent::StartRoutine() {
  // The section's speed is written after the base routine has finished, when the hub that knows
  // the mode is available.
  co_await Ai_System::StartRoutine();
  const GameManager* gm = GM.get();
  if (const HurryMode* hurry = gm ? gm->hurry() : nullptr; hurry && parentType == ParentType::Father)
    walkingSpeed = hurry->fatherWalkingSpeed;
}

void Parent::FixedUpdate() {
  // Before the hub is found nothing runs at all, the states included.
  if (!GM) return;
  // Only the decision at the end of this step can seat him again, so LateUpdate never holds him on
  // the seat on an outdated decision.
  seated_ = false;
  Ai_System::FixedUpdate();
  DetectPlayer();
  Ai_BehaviourHandle();
  // A pursuing parent is heard coming: the caption line names it (when captions are on).
  Captions::Cue(this, Captions::Footsteps, currentState == States::Chasing);
}

void Parent::LateUpdate() {
  Ai_System::LateUpdate();
  if (noiseAt_ && lookedFor_ >= 0 && currentState == States::other) {
    // Looking about: one slow sweep to the left, across to the right and back.
    const float phase = lookAroundSeconds > 0 ? lookedFor_ / lookAroundSeconds : 1;
    // With 4 s and 60 degrees the offset is 60 after 1 s, 0 after 2 s, -60 after 3 s and 0 again
    // at the end. A look-around time of 0 uses phase 1, which avoids the division.
    const float yaw = lookYaw_ + lookAroundDegrees * std::sin(phase * 6.2831853f);
    transform().setRotation(eng::Quaternion::euler(0, yaw, 0));
  }
  if (!seated_ || waypoints.empty()) return;
  if (eng::GameObject* seat = waypoints.front().get())
    transform().setPositionAndRotation(seat->transform().position(), seat->transform().rotation());
}

// A newer noise replaces the old one and restarts both timers, even if he was already looking
// around.
bool Parent::Hear(eng::Vector3 where) {
  const GameManager* gm = GM.get();
  if (!gm || gm->isCleaning || detectKid || currentState == States::Chasing || currentState == States::Attack)
    return false;
  // An alerted father is already after the child, seen or not, so a noise does not divert him.
  if (parentType == ParentType::Father && gm->isAlert) return false;
  noiseAt_ = where;
  lookedFor_ = -1;
  walkedFor_ = 0;
  comingToLook_ = true;
  return true;
}

void Parent::Custom() {
  if (!noiseAt_) {
    Idle();
    return;
  }
  eng::NavMeshAgent* agent = m_NavMeshAgent.get();
  const eng::Vector3 here = transform().position();
  const eng::Vector3 there = *noiseAt_;
  // Height is ignored, so a noise directly above or below him counts as reached.
  const float flat = eng::Vector3{there.x - here.x, 0, there.z - here.z}.length();
  if (lookedFor_ < 0) {
    walkedFor_ += eng::Time::fixedDeltaTime();
    // Arrival is not believed during the first half second: on the first step the destination has
    // not been set yet, and the agent could still report the end of an earlier trip.
    const bool stuck = walkedFor_ > kGiveUpWalkingSeconds || (agent && walkedFor_ > 0.5f && agent->hasArrived());
    if (flat > kReach && !stuck) {
      Handle_Animations(Anim_Walking);
      setAgentSpeed(walkingSpeed);
      setAgentDestination(there);
      return;
    }
    // From 0 on he is looking, no longer walking. The code goes straight on to the look-around in
    // the same step, with his present facing as the middle of the sweep.
    lookedFor_ = 0;
    lookYaw_ = transform().rotation().eulerAngles().y;
    // Drops what is left of the path, which matters when he stopped short or gave up.
    if (agent) agent->ResetPath();
  }
  setAgentSpeed(0);
  Handle_Animations(Anim_Idle);
  lookedFor_ += eng::Time::fixedDeltaTime();
  if (lookedFor_ >= lookAroundSeconds) {
    // With the noise gone, lookingForNoise returns false at the next decision and he goes back to
    // his seat or patrol.
    noiseAt_.reset();
    comingToLook_ = false;
  }
}

void Parent::Attack_Func() {
  GameManager* gm = GM.get();
  if (!gm) return;
  // The catcher is named first: once the punishment is running, Caught stays silent.
  CatchReport::Caught(world(), parentType == ParentType::Father ? Catcher::Father : Catcher::Mother);
  gm->Punishment();
}

// Updates detectKid from the colliders around the eyes. Each collider found must pass both the
// cone and the wall test; the first one to fail ends the look with the child unseen.
void Parent::DetectPlayer() {
  GameManager* gm = GM.get();
  const eng::Transform& eye = eyePoint ? eyePoint->transform() : transform();
  const eng::Vector3 e = eye.position();
  // In a dark house the radius is the night's: short, but long toward a lit torch.
  const float radius = Night::SightRadius(viewDistance);
  const auto found = eng::Physics::OverlapSphere(e, radius, static_cast<std::uint32_t>(playerLayer));
  if (found.empty()) {
    detectKid = false;
    return;
  }
  const eng::Vector3 f = eye.forward();
  const eng::Vector3 facing = normalizeOrZero({f.x, 0, f.z});
  for (eng::Collider* collider : found) {
    const eng::Vector3 c = collider->boundsCenter();
    const eng::Vector3 toChild = normalizeOrZero({c.x - e.x, 0, c.z - e.z});
    // With a viewAngle of 55 the child must be less than 27.5 degrees to either side; exactly 27.5
    // is already outside. Both directions are flattened, so height does not count here.
    if (angleBetween(toChild, facing) >= viewAngle * 0.5f) {
      detectKid = false;
      return;
    }
    const float reach = eng::distance(e, c);
    // The ray ends at the child, so a wall behind does not matter. At distance 0 there is no
    // direction to cast in and the test is skipped.
    if (reach > 0 && eng::Physics::Raycast(e, normalizeOrZero(c - e), reach, static_cast<std::uint32_t>(obstacleLayer))) {
      detectKid = false;
      return;
    }
    // Seen; a child who is studying when first in view stays unseen, one already seen stays seen.
    if (!detectKid) {
      const PlayerManager* player = gm ? gm->player.get() : nullptr;
      detectKid = !(player && player->isStudying);
    }
  }
}

// Chooses the state for the next step. The order of precedence is punishment, then the child, then
// a noise, then seat or patrol. Only the father responds to isAlert.
void Parent::Ai_BehaviourHandle() {
  GameManager* gm = GM.get();
  if (!gm) return;
  if (parentType == ParentType::Father) {
    if ((!detectKid && !gm->isAlert) || gm->isCleaning) {
      distance = std::numeric_limits<float>::infinity();
      if (lookingForNoise(*gm)) return;
      eng::GameObject* seat = waypoints.empty() ? nullptr : waypoints.front().get();
      if (!seat) {
        // No seat to go back to: he stands where he is.
        currentState = States::Idle;
        return;
      }
      // Farther than 1 m from the seat he walks back; within it he is placed exactly on the seat
      // below.
      if (eng::distance(transform().position(), seat->transform().position()) > kReach) {
        currentState = States::Petrolling;
        return;
      }
      const eng::Vector3 at = seat->transform().position();
      if (auto* agent = m_NavMeshAgent.get()) {
        // The agent is moved along with the transform and loses its path, so it has no other place
        // to pull him to.
        agent->Warp(at);
        agent->ResetPath();
      }
      transform().setPositionAndRotation(at, seat->transform().rotation());
      // Lets LateUpdate hold him on the seat until the next physics step decides again.
      seated_ = true;
      currentState = States::Sitting;
      return;
    }
    pursue();
    return;
  }
  if (!detectKid || gm->isCleaning) {
    distance = std::numeric_limits<float>::infinity();
    if (lookingForNoise(*gm)) return;
    currentState = States::Petrolling;
    return;
  }
  pursue();
}

// Called only when the child is not being pursued. A running punishment makes him forget the
// noise, so he does not set off for it afterwards.
bool Parent::lookingForNoise(const GameManager& gm) {
  if (noiseAt_ && !gm.isCleaning) {
    currentState = States::other;
    return true;
  }
  forgetNoise();
  return false;
}

void Parent::forgetNoise() {
  noiseAt_.reset();
  comingToLook_ = false;
}

void Parent::pursue() {
  // The child outranks a noise, and the noise is not taken up again once the pursuit ends.
  forgetNoise();
  eng::GameObject* kid = target.get();
  if (!kid) {
    // Nothing to walk after (the hub has no player).
    distance = std::numeric_limits<float>::infinity();
    currentState = States::Idle;
    return;
  }
  distance = eng::distance(transform().position(), kid->transform().position());
  // At 1.4 m he keeps chasing; at exactly 1 m he attacks.
  currentState = distance > kReach ? States::Chasing : States::Attack;
}

}  // namespace Tamsel
