// CabinateDoor: a cabinet or fridge door that turns open to a set rotation. The oven drives
// its oven door, one of these, through HandleDoor and reads doorStatus. A locked one stays
// shut and says so; its status toggles on every action, locked or not.
#pragma once
#include <cstdint>

#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "game/doors/DoorMotion.h"
#include "game/interaction/GenericInteraction.h"

class CabinateDoor : public Tamsel::GenericInteraction {
 public:
  enum class DoorStatus : std::int32_t { DoorOpen = 0, DoorClose = 1 };
  enum class CabinateType : std::int32_t { SimpleCabinateDoor = 0, FridgeDoor = 1 };

  CabinateType cabinateType = CabinateType::SimpleCabinateDoor;  // selects the sounds
  DoorStatus doorStatus = DoorStatus::DoorClose;
  eng::Ref<eng::Collider> m_Collider;  // off while the door moves; set in the scene
  eng::Vector3 expectedRotation;       // local Euler angles of the open door, degrees
  bool isCabinateLocked = false;

  void Awake() override;
  eng::Routine StartRoutine() override;
  void Interact(bool _status) override;
  void PerformTask() override;
  // Open: local rotation to expectedRotation in 0.65 s; closed: to (0, 0, 0) in 0.5 s. The
  // collider is off until the turn completes. Does not change doorStatus.
  void HandleDoor(DoorStatus _doorStatus);
  // The same motions by a flag (true: open), for scene events.
  void HandleDoor(bool _status);
  // Closes as HandleDoor(DoorClose) but leaves m_Collider off until the next motion, so a
  // door that something else keeps shut (the oven while it cooks) cannot be used meanwhile.
  void HandleDoorHeldShut();

  static void Bind(eng::TypeBuilder<CabinateDoor>& t);

 private:
  DoorMotion motion_;
};

// The names scene data and the dump use (the numbers are read too).
template <>
struct eng::EnumNames<::CabinateDoor::DoorStatus> {
  static constexpr EnumName<::CabinateDoor::DoorStatus> values[] = {
      {::CabinateDoor::DoorStatus::DoorOpen, "DoorOpen"},
      {::CabinateDoor::DoorStatus::DoorClose, "DoorClose"}};
};

template <>
struct eng::EnumNames<::CabinateDoor::CabinateType> {
  static constexpr EnumName<::CabinateDoor::CabinateType> values[] = {
      {::CabinateDoor::CabinateType::SimpleCabinateDoor, "SimpleCabinateDoor"},
      {::CabinateDoor::CabinateType::FridgeDoor, "FridgeDoor"}};
};
