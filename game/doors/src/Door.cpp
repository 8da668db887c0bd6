/*
 * Swings a room door open or shut and, while it is locked, decides whether the item in hand
 * unlocks it. PerformTask flips doorStatus and moves the leaf through HandleDoor. An unlocked door
 * then plays its sound, while a locked one passes the current task's number to lockedWith. When
 * key, task and room agree, lockedWith calls unlock, which replaces the status and motion
 * PerformTask has just set.
 */
#include "game/doors/Door.h"

#include "game/core/Noise.h"
#include "game/core/Tweens.h"
#include "game/feedback/Feedback.h"
#include "game/inventory/InventoryManager.h"
#include "game/tasks/TaskManager.h"
#include "game/core/Translate.h"

using Tamsel::feedback::playAt;
using Tamsel::feedback::say;
using Tamsel::AudioManager;

namespace {

constexpr eng::Vector3 kOpenRotation{0, -110, 0};  // local Euler degrees of an open door
constexpr float kOpenSeconds = 0.85f;
constexpr float kCloseSeconds = 0.65f;
// The tasks a key finishes on a locked door, with the door each one opens.
constexpr int kBedroomTask = 14;
constexpr int kStorageTask = 8;

bool isKey(InventoryItem::ItemType t) {
  using T = InventoryItem::ItemType;
  return t == T::StoreKey || t == T::BedroomKey || t == T::MainDoor_Key;
}

}  // namespace

void Door::Bind(eng::TypeBuilder<Door>& t) {
  t.field("roomName", &Door::roomName, "0 study, 1 TV lounge, 2 washroom, 3 kitchen, 4 bedroom, 5 storage, 6 main door")
      .field("doorStatus", &Door::doorStatus, "0 open, 1 closed (logical; toggles on every action)")
      .field("m_Collider", &Door::m_Collider, "off while the door moves")
      .field("m_Outline", &Door::m_Outline, "switched off at start")
      .field("isDoorLocked", &Door::isDoorLocked, "a locked door stays shut")
      .method("PerformTask", &Door::PerformTask)
      .method("HandleDoor", &Door::HandleDoor, "0 open, 1 close; the status stays");
}

// Starts a closing tween to zero rotation, so the collider returns only when that move completes.
void Door::Awake() {
  doorStatus = DoorStatus::DoorClose;
  HandleDoor(DoorStatus::DoorClose);
}

eng::Routine Door::StartRoutine() {
  co_await GenericInteraction::StartRoutine();
  // Runs after the base routine has finished, so it has the last word over anything that routine
  // does to the outline. A door without an outline is left alone.
  if (auto* o = m_Outline.get()) o->setEnabled(false);
}

void Door::Interact(bool _status) { GenericInteraction::Interact(_status); }

void Door::HandleDoor(DoorStatus _doorStatus) {
  motion_.begin(world(), m_Collider.get());
  bool open = _doorStatus == DoorStatus::DoorOpen;
  auto tween = Tamsel::Tweens(world()).rotateLocal(gameObject(), open ? kOpenRotation : eng::Vector3{},
                                                   open ? kOpenSeconds : kCloseSeconds);
  motion_.colliderOnComplete(tween, m_Collider);
}

void Door::PerformTask() {
  GenericInteraction::PerformTask();
  doorStatus = doorStatus == DoorStatus::DoorClose ? DoorStatus::DoorOpen : DoorStatus::DoorClose;
  // The lock overrides the flipped status here: the leaf goes to its shut pose whichever value
  // doorStatus now holds.
  HandleDoor(isDoorLocked ? DoorStatus::DoorClose : doorStatus);
  if (!isDoorLocked) {
    if (doorStatus == DoorStatus::DoorOpen && Tamsel::noise::childInAHurry())
      Tamsel::noise::makeAtChild(Tamsel::Noise::Door);
    playAt(doorStatus == DoorStatus::DoorClose ? &AudioManager::doorClose : &AudioManager::doorOpen, transform().position());
    return;
  }
  Tamsel::TaskManager* tm = Tamsel::TaskManager::instance.get();
  Tamsel::Task* task = tm ? tm->currentTask.get() : nullptr;
  // Without a task manager or a current task the number is -1, which matches neither 14 nor 8, so
  // no door can be unlocked then.
  lockedWith(task ? task->taskNumber : -1);
}

// The checks run from general to specific: nothing in hand, then not a key, then the pair of task
// and room. A key used during another task or on another room falls through both branches, with no
// message and the lock kept.
void Door::lockedWith(int taskNumber) {
  Tamsel::GameManager* gm = GM.get();
  Tamsel::InventoryManager* inv = gm ? gm->inventoryManager.get() : nullptr;
  InventoryItem* item = inv ? inv->currentInventoryItems.get() : nullptr;
  if (!item) {
    say(GM, Tamsel::tr("Door is Locked use key to unlock..."));
    return;
  }
  if (!isKey(item->itemType)) {
    say(GM, Tamsel::tr("Select the key first..."));
    return;
  }
  // Any of the keys opens either door; the task decides. The two rooms order their steps
  // differently: the bedroom's task advance comes before its message, the storage room's last.
  if (taskNumber == kBedroomTask && roomName == RoomName::Bedroom) {
    Tamsel::TaskManager::instance->Update_Task();
    say(GM, Tamsel::tr("Bedroom room is open now..."));
    unlock();
  } else if (taskNumber == kStorageTask && roomName == RoomName::StorageRoom) {
    say(GM, Tamsel::tr("Storage room is open now..."));
    unlock();
    if (auto* tm = Tamsel::TaskManager::instance.get()) tm->Update_Task();
  }
}

// Sets the whole open state itself and uses up the key, the current inventory item. The sound is
// played here because PerformTask plays one only for a door that was already unlocked.
void Door::unlock() {
  isDoorLocked = false;
  // Assigned rather than flipped, because each refused try has flipped the status. After one
  // earlier try the next one turns open back to closed, yet the unlocked door must end up open.
  doorStatus = DoorStatus::DoorOpen;
  // PerformTask has just started a closing tween; begin() inside HandleDoor kills it, so the two
  // do not pull at the leaf together.
  HandleDoor(DoorStatus::DoorOpen);
  playAt(&AudioManager::doorOpen, transform().position());
  Tamsel::GameManager* gm = GM.get();
  if (auto* inv = gm ? gm->inventoryManager.get() : nullptr) inv->RemoveCurrentItem(false);
}
