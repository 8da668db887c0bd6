// Door: a room door that swings open and shut when the player uses it. A locked door stays
// shut and says so; the bedroom and storage-room doors are unlocked with a key from the
// inventory when the current task asks for it, the main door by the keypad lock, which calls
// HandleDoor directly.
//
// The logical status toggles on every action, also on a locked door, so it may disagree with
// the visible pose; HandleDoor moves the door without touching the status.
#pragma once
#include <cstdint>

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Outline.h"
#include "game/doors/DoorMotion.h"
#include "game/doors/DoorTypes.h"
#include "game/interaction/GenericInteraction.h"

class Door : public Tamsel::GenericInteraction {
 public:
  enum class DoorStatus : std::int32_t { DoorOpen = 0, DoorClose = 1 };

  RoomName roomName = RoomName::StudyRoom;
  eng::Ref<eng::Collider> m_Collider;  // off while the door moves; set in the scene
  bool isDoorLocked = false;

  DoorStatus status() const { return doorStatus; }

  void Awake() override;
  eng::Routine StartRoutine() override;
  // The action control shows whenever the door is aimed at, locked or not.
  void Interact(bool _status) override;
  void PerformTask() override;
  // Open: local rotation to (0, -110, 0) in 0.85 s; closed: to (0, 0, 0) in 0.65 s. The
  // collider is off until the turn completes.
  void HandleDoor(DoorStatus _doorStatus);

  static void Bind(eng::TypeBuilder<Door>& t);

 private:
  void lockedWith(int taskNumber);
  void unlock();

  DoorStatus doorStatus = DoorStatus::DoorClose;
  eng::Ref<eng::Outline> m_Outline;  // switched off once at start
  DoorMotion motion_;
};

// The names scene data and the dump use (the numbers are read too).
template <>
struct eng::EnumNames<::Door::DoorStatus> {
  static constexpr EnumName<::Door::DoorStatus> values[] = {
      {::Door::DoorStatus::DoorOpen, "DoorOpen"},
      {::Door::DoorStatus::DoorClose, "DoorClose"}};
};
