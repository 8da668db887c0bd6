#include "Drive.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace tiptoe {

std::unique_ptr<eng::ScriptDriver> openDrive(eng::World& world, const std::string& path, double frameSeconds) {
  // The log reaches the script through its log query; stderr keeps only the failure line.
  eng::Log::setStderr(false);
  eng::DriverSettings settings;
  settings.frameSeconds = frameSeconds;
  auto driver = std::make_unique<eng::ScriptDriver>(world, settings);
  if (auto st = driver->loadFile(path); !st) {
    std::fprintf(stderr, "tiptoe: %s\n", st.error().c_str());
    return nullptr;
  }
  return driver;
}

int playDrive(eng::ScriptDriver& driver) {
  if (driver.run() == eng::DriveState::Finished) return 0;
  std::fprintf(stderr, "tiptoe: %s\n", driver.failure().message.c_str());
  return driver.failure().exitStatus;
}

}  // namespace tiptoe
