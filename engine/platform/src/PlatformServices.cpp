/*
 * Fills a World with the platform services, either the default set or a set of fakes. Both
 * register under the same interface types, so code that asks the world for a service need not know
 * which set it got. The world takes ownership; PlatformDoubles holds plain pointers to the
 * concrete fakes, for a caller that wants to steer or inspect them.
 */
#include "engine/platform/PlatformServices.h"

#include "engine/platform/AlertDialog.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/ScreenInfo.h"
#include "engine/platform/UrlOpener.h"

namespace eng {
namespace {

// Registers `service` under its interface type I and returns the concrete object.
template <class I, class T>
T* addAs(World& world, std::unique_ptr<T> service) {
  // Taken before the move, which leaves `service` empty.
  T* raw = service.get();
  world.addService<I>(std::move(service));
  return raw;
}

}  // namespace

// The callback is handed to the Application service, which is how the host's own loop is
// connected.
void installDefaultPlatform(World& world, std::function<void()> stopMainLoop) {
  world.addService(std::make_unique<ScreenInfo>());
  addAs<DeviceInfo>(world, std::make_unique<SystemDeviceInfo>());
  addAs<NetworkReachability>(world, std::make_unique<SystemNetworkReachability>());
  addAs<AlertDialog>(world, std::make_unique<LogAlertDialog>());
  addAs<UrlOpener>(world, std::make_unique<LogUrlOpener>());
  addAs<Application>(world, std::make_unique<MainLoopApplication>(std::move(stopMainLoop)));
}

PlatformDoubles installPlatformDoubles(World& world) {
  PlatformDoubles d;
  d.screen = &world.addService(std::make_unique<ScreenInfo>());
  d.device = addAs<DeviceInfo>(world, std::make_unique<FakeDeviceInfo>());
  d.network = addAs<NetworkReachability>(world, std::make_unique<FakeNetworkReachability>());
  d.alerts = addAs<AlertDialog>(world, std::make_unique<FakeAlertDialog>());
  d.urls = addAs<UrlOpener>(world, std::make_unique<FakeUrlOpener>());
  d.app = addAs<Application>(world, std::make_unique<FakeApplication>());
  return d;
}

}  // namespace eng
