/*
 * Swings a cabinet or fridge door between zero local rotation and expectedRotation, with its
 * sounds, locked message and hurried noise. PerformTask flips doorStatus and passes the wanted
 * pose to HandleDoor. There motion_ first drops the previous move and switches the collider off,
 * then a new tween starts, and its completion brings the collider back. HandleDoor moves the leaf
 * without touching doorStatus, so its callers keep the status themselves.
 */
#include "game/doors/CabinateDoor.h"

#include "game/core/Noise.h"
#include "game/core/Translate.h"
#include "game/core/Tweens.h"
#include "game/feedback/Feedback.h"

using Tamsel::feedback::playAt;
using Tamsel::feedback::say;
using Tamsel::AudioManager;

namespace {
constexpr float kOpenSeconds = 0.65f;
constexpr float kCloseSeconds = 0.5f;
}  // namespace

// HandleDoor has two overloads, so the cast is needed to pick the bool one for registration.
void CabinateDoor::Bind(eng::TypeBuilder<CabinateDoor>& t) {
  t.field("cabinateType", &CabinateDoor::cabinateType, "0 cabinet door, 1 fridge door: selects the sounds")
      .field("doorStatus", &CabinateDoor::doorStatus, "0 open, 1 closed (logical; toggles on every action)")
      .field("m_Collider", &CabinateDoor::m_Collider, "off while the door moves")
      .field("expectedRotation", &CabinateDoor::expectedRotation, "local Euler angles when open, degrees")
      .field("isCabinateLocked", &CabinateDoor::isCabinateLocked, "a locked cabinet stays shut")
      .method("PerformTask", &CabinateDoor::PerformTask)
      .method("HandleDoor", static_cast<void (CabinateDoor::*)(bool)>(&CabinateDoor::HandleDoor),
              "true opens, false closes; the status stays");
}

// The first closing is a tween too, so the collider is off until that 0.5 s move completes.
void CabinateDoor::Awake() {
  doorStatus = DoorStatus::DoorClose;
  HandleDoor(DoorStatus::DoorClose);
}

eng::Routine CabinateDoor::StartRoutine() { co_await GenericInteraction::StartRoutine(); }

void CabinateDoor::Interact(bool _status) { GenericInteraction::Interact(_status); }

void CabinateDoor::HandleDoor(DoorStatus _doorStatus) { HandleDoor(_doorStatus == DoorStatus::DoorOpen); }

void CabinateDoor::HandleDoor(bool _status) {
  motion_.begin(world(), m_Collider.get());
  auto tween = Tamsel::Tweens(world()).rotateLocal(gameObject(), _status ? expectedRotation : eng::Vector3{},
                                                   _status ? kOpenSeconds : kCloseSeconds);
  motion_.colliderOnComplete(tween, m_Collider);
}

// Closes like HandleDoor(false), but hands over an empty collider reference. The completion then
// has nothing to enable, and the collider stays off until a later HandleDoor finishes its move.
void CabinateDoor::HandleDoorHeldShut() {
  motion_.begin(world(), m_Collider.get());
  auto tween = Tamsel::Tweens(world()).rotateLocal(gameObject(), eng::Vector3{}, kCloseSeconds);
  motion_.colliderOnComplete(tween, {});
}

void CabinateDoor::PerformTask() {
  GenericInteraction::PerformTask();
  doorStatus = doorStatus == DoorStatus::DoorClose ? DoorStatus::DoorOpen : DoorStatus::DoorClose;
  // A locked door is still sent to its shut pose, so the collider goes off and on again on a
  // refused try as well.
  HandleDoor(isCabinateLocked ? DoorStatus::DoorClose : doorStatus);
  if (isCabinateLocked) {
    say(GM, Tamsel::tr("Cabinate is Locked..."));
    return;
  }
  // The oven's own door is the oven's noise; a fridge or cabinet door yanked open is a drawer's.
  if (doorStatus == DoorStatus::DoorOpen && Tamsel::noise::childInAHurry())
    Tamsel::noise::makeAtChild(Tamsel::Noise::Drawer);
  bool closed = doorStatus == DoorStatus::DoorClose;
  if (cabinateType == CabinateType::FridgeDoor)
    playAt(closed ? &AudioManager::fridgeDoorClose : &AudioManager::fridgeDoorOpen, transform().position());
  else
    playAt(closed ? &AudioManager::doorClose : &AudioManager::doorOpen, transform().position());
}
