// Installs the platform services into a world in one call: the headless defaults for the
// runner, or the test doubles (returned, so a test can pose the device and press buttons).
#pragma once
#include <functional>

#include "engine/core/World.h"

namespace eng {

class ScreenInfo;
class FakeDeviceInfo;
class FakeNetworkReachability;
class FakeAlertDialog;
class FakeUrlOpener;
class FakeApplication;

// ScreenInfo (a portrait phone), SystemDeviceInfo, SystemNetworkReachability, LogAlertDialog,
// LogUrlOpener and a MainLoopApplication that calls `stopMainLoop` on quit.
void installDefaultPlatform(World& world, std::function<void()> stopMainLoop = {});

struct PlatformDoubles {
  ScreenInfo* screen = nullptr;
  FakeDeviceInfo* device = nullptr;
  FakeNetworkReachability* network = nullptr;
  FakeAlertDialog* alerts = nullptr;
  FakeUrlOpener* urls = nullptr;
  FakeApplication* app = nullptr;
};
// The same services as test doubles, owned by the world.
PlatformDoubles installPlatformDoubles(World& world);

}  // namespace eng
