/*
 * Checks the services through which gameplay asks about the device, the network and the screen or
 * acts on the application. The first test installs doubles in a world, changes them through the
 * returned pointers and reads the answers through the interfaces looked up there. The other tests
 * build their class directly and need no world.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/AlertDialog.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/ScreenInfo.h"
#include "engine/platform/UrlOpener.h"

namespace {

TEST(PlatformServices, DoublesAnswerThroughTheInterfacesGameplayAsksFor) {
  eng::World world;
  auto d = eng::installPlatformDoubles(world);
  // Equal pointers prove that a lookup by interface finds the very object the test changes through
  // d.
  ASSERT_EQ(world.service<eng::DeviceInfo>(), d.device);
  ASSERT_EQ(world.service<eng::NetworkReachability>(), d.network);
  ASSERT_EQ(world.service<eng::AlertDialog>(), d.alerts);
  ASSERT_EQ(world.service<eng::UrlOpener>(), d.urls);
  ASSERT_EQ(world.service<eng::Application>(), d.app);
  ASSERT_EQ(world.service<eng::ScreenInfo>(), d.screen);

  d.device->battery = 0.15f;
  d.device->systemMemory = 2048;
  EXPECT_FLOAT_EQ(world.service<eng::DeviceInfo>()->batteryLevel(), 0.15f);
  EXPECT_EQ(world.service<eng::DeviceInfo>()->systemMemoryMB(), 2048);

  for (auto r : {eng::Reachability::NotReachable, eng::Reachability::ViaCarrier, eng::Reachability::ViaLocalArea}) {
    d.network->value = r;
    // Carrier and local area both count as reachable; only NotReachable does not.
    EXPECT_EQ(world.service<eng::NetworkReachability>()->isReachable(), r != eng::Reachability::NotReachable);
  }

  EXPECT_TRUE(world.service<eng::UrlOpener>()->open("market://details?id=com.example"));
  // An empty address is refused and leaves no record, so opened() holds just the first one.
  EXPECT_FALSE(world.service<eng::UrlOpener>()->open(""));
  EXPECT_EQ(d.urls->opened(), std::vector<std::string>{"market://details?id=com.example"});

  world.service<eng::Application>()->quit();
  EXPECT_EQ(d.app->quitCalls(), 1);
}

TEST(PlatformServices, MainLoopApplicationStopsTheLoopOnce) {
  int stops = 0;
  eng::MainLoopApplication app([&] { ++stops; });
  EXPECT_FALSE(app.quitRequested());
  app.quit();
  // The second call must not run the callback again.
  app.quit();
  EXPECT_TRUE(app.quitRequested());
  EXPECT_EQ(stops, 1);
}

TEST(PlatformServices, ScreenSafeAreaDefaultsToTheWholeScreen) {
  // The empty rectangle stands for no safe area given, and the whole screen is used. The scale of
  // 3 gives 3 * 160 = 480 dpi.
  eng::ScreenInfo screen({1080, 2340, {}, 3});
  EXPECT_EQ(screen.safeArea(), (eng::ScreenRect{0, 0, 1080, 2340}));
  EXPECT_FLOAT_EQ(screen.dpi(), 480);
  screen.set({2340, 1080, {90, 0, 2160, 1080}, 3});
  EXPECT_EQ(screen.safeArea(), (eng::ScreenRect{90, 0, 2160, 1080}));
  EXPECT_EQ(screen.width(), 2340);
}

TEST(PlatformServices, SystemDeviceInfoReadsThisHost) {
  eng::SystemDeviceInfo device(512);
  EXPECT_FALSE(device.operatingSystem().empty());
  EXPECT_FALSE(device.deviceModel().empty());
  EXPECT_GT(device.systemMemoryMB(), 0);
  // The constructor's argument is handed back as it is, unlike the host's memory above.
  EXPECT_EQ(device.graphicsMemoryMB(), 512);
  const float battery = device.batteryLevel();
  // A negative level means there is no reading and must go with Unknown. NaN fails both halves.
  EXPECT_TRUE(battery < 0 || (battery >= 0 && battery <= 1)) << battery;
  if (battery < 0) {
    EXPECT_EQ(device.batteryStatus(), eng::BatteryStatus::Unknown);
  }
}

}  // namespace
