// The simulated direct ad SDK: initialisation, loads with fill and errors, a view's handle
// going stale once destroyed, the paid event of a shown view, and its settings file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/ScreenInfo.h"
#include "sdk/direct/DirectAdSdk.h"

namespace {

using namespace sdk::direct;

// Runs the simulated SDK in an engine world and records the views' callbacks as short texts in
// `heard`, which the tests compare whole or by the last entry. The constructor installs the SDK,
// `view()` creates a bottom banner and subscribes to it, and `run()` advances time in 0.05 s steps
// so that pending answers arrive. All views of a fixture write to the same `heard`, so it is
// cleared before a new stage.
struct DirectWorld : ::testing::Test {
  DirectWorld() { sim = &SimulatedDirectAdSdk::install(world); }
  void run(double s) { world.runFor(s, 0.05); }
  ViewId view(const std::string& unit = "unit") {
    ViewId id = sim->createView(unit, sim->anchoredAdaptiveBanner(), AdPosition::Bottom);
    BannerEvents e;
    e.loaded = [this] { heard.push_back("loaded"); };
    e.loadFailed = [this](const std::string& m) { heard.push_back("failed " + m); };
    e.paid = [this](std::int64_t v, const std::string& c) { heard.push_back("paid " + std::to_string(v) + " " + c); };
    sim->subscribe(id, e);
    return id;
  }
  eng::World world;
  SimulatedDirectAdSdk* sim = nullptr;
  std::vector<std::string> heard;
};

TEST_F(DirectWorld, LoadsAnswerAfterInitialisationWithFillOrTheirError) {
  ViewId early = view();
  sim->load(early);
  run(0.6);
  EXPECT_EQ(heard, std::vector<std::string>{"failed Mobile Ads SDK is not initialized."});
  int started = 0;
  ASSERT_TRUE(sim->initialize([&] { ++started; }));
  EXPECT_EQ(started, 0) << "never inside the call";
  run(0.35);
  EXPECT_EQ(started, 1);

  heard.clear();
  ViewId v = view();
  // Hidden before loading, so that the load and the paid event can be told apart: the payment
  // comes only with the later show().
  sim->hide(v);
  sim->load(v);
  run(0.6);
  EXPECT_EQ(heard, std::vector<std::string>{"loaded"}) << "hidden: loaded, nothing paid";
  sim->show(v);
  run(0.1);
  EXPECT_EQ(heard.back(), "paid 1200 USD");

  // The service is registered under its base type, so the returned reference is cast back to the
  // fake to set `value`; the cast holds because the object was created as that fake.
  auto& net = static_cast<eng::FakeNetworkReachability&>(
      world.addService<eng::NetworkReachability>(std::make_unique<eng::FakeNetworkReachability>()));
  net.value = eng::Reachability::NotReachable;
  sim->load(v);
  run(0.6);
  EXPECT_EQ(heard.back(), "failed Network error.");
  net.value = eng::Reachability::ViaCarrier;
  sim->settings().fill = false;
  sim->load(v);
  run(0.6);
  EXPECT_EQ(heard.back(), "failed No fill.");
}

TEST_F(DirectWorld, ADestroyedViewsHandleIsStaleAndItsSlotIsReused) {
  ViewId a = view();
  sim->destroy(a);
  ViewId b = view();
  EXPECT_EQ(sim->view(a), nullptr);
  ASSERT_NE(sim->view(b), nullptr);
  EXPECT_EQ(a.index, b.index);
  // Both handles share an index yet compare unequal, so an index alone does not identify a view.
  EXPECT_NE(a, b);
  sim->show(a);  // a stale handle changes nothing
  EXPECT_EQ(sim->views().size(), 1u);
}

TEST_F(DirectWorld, TheAdaptiveBannerSpansTheScreenWidthAndSitsAtTheBottom) {
  world.addService(std::make_unique<eng::ScreenInfo>(eng::ScreenState{1080, 2340, {}, 3}));
  const AdSize size = sim->anchoredAdaptiveBanner();
  // 1080 / 3 gives a screen width of 360 and 2340 / 3 a height of 780, so the banner, 54 high,
  // starts at y = 726.
  EXPECT_EQ(size, (AdSize{360, 54}));
  ViewId v = sim->createView("unit", size, AdPosition::Bottom);
  const auto f = sim->frameOf(*sim->view(v));
  EXPECT_FLOAT_EQ(f.y, 780 - 54);
  EXPECT_FLOAT_EQ(f.x, 0);
}

TEST(SimulatedDirectSettings, TheShippedFileLoadsAndAStartThatFailsIsAResult) {
  auto shipped = SimulatedDirectSettings::loadFile(SimulatedDirectSettings::defaultFile());
  ASSERT_TRUE(shipped) << shipped.error();
  auto bad = SimulatedDirectSettings::fromJson({{"fil", true}});
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), "fil: unknown member");
  eng::World world;
  SimulatedDirectSettings s;
  s.initStarts = false;
  auto& sim = SimulatedDirectAdSdk::install(world, s);
  auto st = sim.initialize([] { FAIL() << "a start that failed never completes"; });
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error(), s.initError);
  // A second of frames gives a wrongly scheduled completion time to run and hit the FAIL above.
  world.runFor(1, 0.05);
}

}  // namespace
