// GameLoop and FramePacer on a manual clock with the null platform: nothing sleeps for real.
#include "engine/platform/GameLoop.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/MemoryPressure.h"
#include "engine/gfx/Renderer.h"
#include "engine/platform/NullPlatform.h"
#include "engine/ui/UiSystem.h"
#include "support/Recorder.h"

namespace {

using eng::PlatformEvent;
using eng::PlatformEventType;

PlatformEvent event(PlatformEventType t, const char* key = "") {
  PlatformEvent e;
  e.type = t;
  e.key = key;
  return e;
}

// One pacer runs through the whole test, so each expectation depends on where the frames before it
// left the clock and the schedule. At 60 frames a second a frame is due every 16.67 ms, so 4 ms of
// work leaves a wait of 12.67 ms.
TEST(FramePacer, SpacesFramesByTheCapAndStartsOverWhenFarBehind) {
  eng::ManualClock clock;
  eng::FramePacer pacer(clock, 60);
  // Plays both halves of a frame: the work, then the sleep. nextWait only returns a length of
  // time, so the clock has to be moved on by it, or the next frame would start ahead of its slot.
  auto frameTaking = [&](double work) {
    clock.advance(work);
    const double wait = pacer.nextWait();
    clock.advance(wait);
    return wait;
  };
  EXPECT_NEAR(frameTaking(0.004), 1.0 / 60 - 0.004, 1e-9);
  EXPECT_NEAR(frameTaking(0.004), 1.0 / 60 - 0.004, 1e-9) << "the schedule holds from frame to frame";
  // The 0.5 s stall spans 30 slots of 1/60 s. Had the old schedule been kept, the next frames
  // would also get a wait of 0 until those slots were used up.
  EXPECT_EQ(frameTaking(0.5), 0) << "a long stall";
  EXPECT_NEAR(frameTaking(0.001), 1.0 / 60 - 0.001, 1e-9) << "a new schedule from the stall, no catching up";
  pacer.setFps(30);
  EXPECT_NEAR(frameTaking(0.001), 1.0 / 30 - 0.001, 1e-9);
  // A rate of 0 means no cap: the wait is 0 even though the frame took only 1 ms.
  pacer.setFps(0);
  EXPECT_EQ(frameTaking(0.001), 0);
}

class Loop : public ::testing::Test {
 protected:
  Loop() { test::registerTestTypes(); }
  static eng::WindowSettings settings() {
    eng::WindowSettings s;
    s.width = 800;
    s.height = 600;
    return s;
  }
  eng::GameLoop& loop() {
    // Built on first use, so a test can fill loopSettings before it calls frame() or loop().
    if (!loop_) loop_ = std::make_unique<eng::GameLoop>(platform, window, world, renderer, clock, loopSettings);
    return *loop_;
  }
  // A frame whose work takes `dt` on the clock.
  bool frame(double dt = 1.0 / 60) {
    // The loop is fetched before the clock moves. On the first call that builds it, so dt passes
    // while the loop already exists and counts as the first frame's work.
    eng::GameLoop& l = loop();
    clock.advance(dt);
    return l.frame();
  }

  // The world and the platform take this clock's address, so it is declared before them and
  // outlives them.
  eng::ManualClock clock;
  eng::World world{eng::WorldSettings{&clock, 0.02f, ""}};
  eng::NullPlatform platform{&clock};  // sleeping moves the clock on
  eng::NullWindow window{settings()};
  eng::gfx::NullRenderer renderer;
  eng::LoopSettings loopSettings;

 private:
  // Declared last and so destroyed first, while the platform, window, world and renderer it was
  // built on still exist.
  std::unique_ptr<eng::GameLoop> loop_;
};

TEST_F(Loop, TheSystemsLowMemoryWarningReachesTheWorld) {
  ASSERT_TRUE(frame());
  platform.push(event(PlatformEventType::LowMemory));
  ASSERT_TRUE(frame());
  EXPECT_EQ(eng::MemoryPressure::of(world).lowMemorySignals(), 1u);
}

TEST_F(Loop, FocusPausesAndResumesTheApplication) {
  world.createObject("R")->addComponent<test::Recorder>();
  ASSERT_TRUE(frame());
  // Drops what the first frame wrote, so the counts below cover the focus events alone.
  test::journal().clear();
  platform.push(event(PlatformEventType::FocusLost));
  ASSERT_TRUE(frame());
  EXPECT_TRUE(world.applicationPaused());
  // This event and the FocusGained after it arrive in the same frame. The world is already paused,
  // so the repeat must add no second R.Pause, and a single gain must still undo both losses.
  platform.push(event(PlatformEventType::FocusLost));  // said twice: paused once
  platform.push(event(PlatformEventType::FocusGained));
  ASSERT_TRUE(frame());
  EXPECT_FALSE(world.applicationPaused());
  int pauses = 0, resumes = 0;
  for (auto& line : test::journal()) {
    pauses += line == "R.Pause";
    resumes += line == "R.Resume";
  }
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(resumes, 1);
}

// Each frame works 10 ms of a 33.3 ms slot and sleeps the other 23.3 ms, 70 ms over the three. The
// platform sleeps on the same clock, so every frame starts on its slot.
TEST_F(Loop, TicksPresentsAndWaitsOutTheFrameCap) {
  loopSettings.frameCap = 30;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(frame(0.01));
  EXPECT_EQ(world.time().frameCount, 3);
  EXPECT_EQ(window.presented(), 3);
  EXPECT_NEAR(platform.slept(), 3 * (1.0 / 30 - 0.01), 1e-9);
}

TEST_F(Loop, ReportsEachFramesOwnTimeWithoutTheWaitForTheNext) {
  loopSettings.frameCap = 30;
  // The work is done in this hook because it has to fall inside frame(). The fixture's own
  // frame(dt) moves the clock before the call, which is why the test calls loop().frame()
  // directly.
  loopSettings.beforeTick = [this] {
    clock.advance(0.007);  // the work inside a frame
    return true;
  };
  std::vector<double> took;
  loopSettings.frameDone = [&took](double seconds, double present) {
    took.push_back(seconds);
    EXPECT_EQ(present, 0) << "nothing waits in the null window's present";
  };
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop().frame());
  ASSERT_EQ(took.size(), 3u);
  // A figure that took in the wait would be 33.3 ms instead of 7 ms.
  for (double t : took) EXPECT_NEAR(t, 0.007, 1e-9);
  EXPECT_NEAR(platform.slept(), 3 * (1.0 / 30 - 0.007), 1e-9) << "the wait happens, outside the figure";
}

// A window whose present waits for the driver's drawing, as llvmpipe's does.
class DrawingWindow final : public eng::Window {
 public:
  // Shares the test's clock, so the 3 ms that present() adds is time the loop can measure.
  explicit DrawingWindow(eng::ManualClock& clock) : clock_(clock) {}
  int width() const override { return 800; }
  int height() const override { return 600; }
  float density() const override { return 1; }
  bool fullscreen() const override { return false; }
  void setFullscreen(bool) override {}
  void setMouseCaptured(bool) override {}
  bool mouseCaptured() const override { return false; }
  bool setVsync(bool) override { return false; }
  void present() override { clock_.advance(0.003); }

 private:
  eng::ManualClock& clock_;
};

TEST_F(Loop, ReportsPresentsShareOfTheFrameApart) {
  DrawingWindow drawing(clock);
  loopSettings.beforeTick = [this] {
    clock.advance(0.004);
    return true;
  };
  std::vector<std::pair<double, double>> took;
  loopSettings.frameDone = [&took](double seconds, double present) { took.emplace_back(seconds, present); };
  // A loop of its own, since the fixture's is tied to the null window. It is made after both hooks
  // are set. The frame comes to 4 ms in beforeTick plus 3 ms in present.
  eng::GameLoop l(platform, drawing, world, renderer, clock, loopSettings);
  ASSERT_TRUE(l.frame());
  ASSERT_EQ(took.size(), 1u);
  EXPECT_NEAR(took[0].first, 0.007, 1e-9) << "the whole frame, present included";
  EXPECT_NEAR(took[0].second, 0.003, 1e-9) << "present's share";
}

TEST_F(Loop, TheScreenFollowsTheWindowAndF11TogglesFullScreen) {
  ASSERT_TRUE(frame());
  EXPECT_EQ(eng::ui::UiSystem::of(world).screen().width, 800);
  platform.push(event(PlatformEventType::KeyDown, "F11"));
  ASSERT_TRUE(frame());
  EXPECT_TRUE(window.fullscreen());
  // No KeyUp comes between the two presses: each KeyDown flips the mode by itself.
  platform.push(event(PlatformEventType::KeyDown, "F11"));
  ASSERT_TRUE(frame());
  EXPECT_FALSE(window.fullscreen());
}

// The quit event ends the frame before the world ticks, so frameCount stays at 0.
TEST_F(Loop, QuitStopsIt) {
  platform.push(event(PlatformEventType::Quit));
  EXPECT_FALSE(frame());
  EXPECT_EQ(world.time().frameCount, 0);
}

TEST_F(Loop, RunSecondsStopsItOnTheRealClock) {
  loopSettings.runSeconds = 0.1;
  // Starts at 1 to count the call that returns false. Six calls return true, each filling 1/60 s
  // with work and wait; the seventh finds the clock at 6/60 + 0.001 = 0.101 s, past the limit.
  int frames = 1;
  while (frame(0.001)) ++frames;
  EXPECT_EQ(frames, 7) << "60 frames a second for a tenth of a second";
}

}  // namespace
