// ScreenAwake: how the game asks the platform to keep the screen from dimming or going to
// sleep (the ad package asks at start-up). It forwards to the Platform it was made with;
// without this service in the world nothing is asked. Registered in the world as a service.
#pragma once
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace eng {

class ScreenAwake final : public WorldService {
 public:
  // `platform` must outlive every keepAwake() call.
  explicit ScreenAwake(Platform& platform) : platform_(platform) {}
  // On: the screen stays lit while the game runs; off: the system's own timeout applies.
  void keepAwake(bool on) {
    on_ = on;
    platform_.keepScreenAwake(on);
  }
  bool keptAwake() const { return on_; }

 private:
  Platform& platform_;
  bool on_ = false;
};

}  // namespace eng
