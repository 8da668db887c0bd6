// Drawer: slides open along one local axis and back to where it was at creation. A locked
// drawer stays shut and says so. Its status toggles on every action, locked or not.
#pragma once
#include <cstdint>

#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "game/doors/DoorMotion.h"
#include "game/doors/DoorTypes.h"
#include "game/interaction/GenericInteraction.h"

class Drawer : public Tamsel::GenericInteraction {
 public:
  enum class DoorStatus : std::int32_t { DoorOpen = 0, DoorClose = 1 };

  eng::Ref<eng::Collider> m_Collider;  // off while it moves; its own collider when not set
  bool isDrawerLocked = false;
  Axis m_Axis = Axis::Z_axis;          // local axis it slides open along
  float drawerOpen_Offset = 0;         // open position minus closed, along m_Axis, local metres

  DoorStatus status() const { return doorStatus; }
  eng::Vector3 closedPosition() const { return drawerClose_Pos; }

  void Awake() override;
  eng::Routine StartRoutine() override;
  void Interact(bool _status) override;
  void PerformTask() override;
  // Open: the m_Axis coordinate moves to closed + offset in 0.35 s, and the collider is back
  // 0.4 s of real time after the start. Closed: back to the closed position in 0.3 s, the
  // collider back when that completes.
  void HandleDoor(DoorStatus _doorStatus);

  static void Bind(eng::TypeBuilder<Drawer>& t);

 private:
  DoorStatus doorStatus = DoorStatus::DoorClose;
  eng::Vector3 drawerClose_Pos;  // the closed local position, recorded at creation
  DoorMotion motion_;
};

// The names scene data and the dump use (the numbers are read too).
template <>
struct eng::EnumNames<::Drawer::DoorStatus> {
  static constexpr EnumName<::Drawer::DoorStatus> values[] = {
      {::Drawer::DoorStatus::DoorOpen, "DoorOpen"},
      {::Drawer::DoorStatus::DoorClose, "DoorClose"}};
};
