// HandleMain_ElectricLock: the handle on the main door. From task 16 on it opens the keypad
// (GameManager::electricLock) for newPass; the right code unlocks and opens the door. The
// photo frame replaces newPass's scene value with the code it shows when first flipped.
#pragma once
#include <cstdint>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Outline.h"
#include "game/doors/Door.h"
#include "game/interaction/GenericInteraction.h"

class HandleMain_ElectricLock : public Tamsel::GenericInteraction {
 public:
  static constexpr int kFirstTask = 16;  // the handle is usable from this task on

  eng::Ref<Door> door;               // the main door
  eng::Ref<eng::Outline> m_Outline;  // optional
  std::int32_t newPass = 0;          // the code given to the keypad

  eng::Routine StartRoutine() override;
  void Interact(bool _status) override;
  void PerformTask() override;

  static void Bind(eng::TypeBuilder<HandleMain_ElectricLock>& t);
};
