#include "WindowRunner.h"

#include "Display.h"
#include "Drive.h"
#include "NumberFlags.h"
#include "Session.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/gfx/GlRenderer.h"
#include "engine/input/PlayerControls.h"
#include "engine/platform/ControlSettings.h"
#include "engine/platform/GameLoop.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/ScreenAwake.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/storage/KeyValueStore.h"
#include "sdk/android/AndroidBridge.h"
#include "sdk/dialogs/SimulatedAlertDialog.h"
#include "sdk/review/ReviewService.h"
#include "engine/core/JsonText.h"

namespace tiptoe {

int runScreenshot(const RunOptions& run, const WindowOptions& window);  // Screenshot.cpp

const char* const kWindowUsage =
    "\n"
    "Without --headless the game opens a window (or runs headless when there is no display):\n"
    "  --screenshot F   render offscreen after --at seconds of game time and write PNG file F\n"
    "  --room NAME      with --screenshot: the player stands in a corner of that room (a Room\n"
    "                   object's name) looking across it; --map lists the rooms\n"
    "  --at S           game seconds to run at the fixed step before the screenshot (default 0;\n"
    "                   with --drive, default: where the script ends)\n"
    "  --size WxH       window or screenshot size in pixels (default 1280x720); headless: the\n"
    "                   screen the game lays out for (default 2340x1080)\n"
    "  --density D      pixels per density-independent unit, 0.5 to 8 (default: the display's;\n"
    "                   headless 3)\n"
    "  --fps N          frame-rate cap, any rate from 1 to 1000 frames per second, or 0 for none\n"
    "                   beyond vsync (default: the settings menu's, 60)\n"
    "  --fullscreen     start in full screen (F11 toggles it)\n"
    "  --no-vsync       do not wait for the display\n"
    "  --drive SCRIPT   in a window: plays the script at real speed and ends with it\n"
    "  With SDL_VIDEODRIVER=offscreen a windowed run plays --seconds of real time.\n";

int parseWindowFlag(int argc, char** argv, int& i, WindowOptions& out, std::string& error) {
  const std::string_view a = argv[i];
  if (a == "--fullscreen") {
    out.fullscreen = true;
    return 1;
  }
  if (a == "--no-vsync") {
    out.vsync = false;
    return 1;
  }
  // Foreign flags return 0 before the check for a value, so the caller can report them as unknown
  // and not as lacking a value.
  if (a != "--screenshot" && a != "--room" && a != "--at" && a != "--size" && a != "--fps" && a != "--density") return 0;
  if (i + 1 >= argc) {
    error = std::string(a) + " needs a value";
    return -1;
  }
  const std::string v = argv[++i];
  std::uint64_t n = 0;
  if (a == "--screenshot") {
    out.screenshot = v;
  } else if (a == "--room") {
    out.room = v;
  } else if (a == "--at") {
    if (!readDecimal(v, 0, kMaxRunSeconds, out.at)) {
      error = badValue(a, "game seconds from 0 to 86400", v);
      return -1;
    }
  } else if (a == "--size") {
    // Splits at the first 'x': "1280x720" reads 1280 into n and 720 into h. Both halves must pass
    // before out is written, so a bad height does not leave a new width behind.
    const auto x = v.find('x');
    std::uint64_t h = 0;
    if (x == std::string::npos || !readWhole(std::string_view(v).substr(0, x), 16, 8192, n) ||
        !readWhole(std::string_view(v).substr(x + 1), 16, 8192, h)) {
      error = badValue(a, "WIDTHxHEIGHT in pixels (16 to 8192)", v);
      return -1;
    }
    out.width = static_cast<int>(n);
    out.height = static_cast<int>(h);
    out.sizeGiven = true;
  } else if (a == "--density") {
    double d = 0;
    if (!readDecimal(v, 0.5, 8, d)) {
      error = badValue(a, "a number from 0.5 to 8", v);
      return -1;
    }
    out.density = static_cast<float>(d);
  } else {
    // The range starts at 0, so the command line cannot produce -1, which stays free to mean that
    // no cap was given.
    if (!readWhole(v, 0, 1000, n)) {
      error = badValue(a, "frames per second from 1 to 1000, or 0 for no cap", v);
      return -1;
    }
    out.fps = static_cast<int>(n);
  }
  return 1;
}

void applyScreenFlags(RunOptions& run, const WindowOptions& window) {
  // The window's default of 1280x720 must not replace the run's own default size, so the size is
  // copied only when it was given. Density needs no such test, because 0 already means not given.
  if (window.sizeGiven) {
    run.width = window.width;
    run.height = window.height;
  }
  run.density = window.density;
}

// A screenshot counts even with --headless, as it needs the renderer.
bool wantsWindow(const RunOptions& run, const WindowOptions& window) { return !window.screenshot.empty() || !run.headless; }

namespace {

bool offscreenDriver() {
  const char* v = std::getenv("SDL_VIDEODRIVER");
  // The null test comes first because a string_view cannot be built from a null pointer.
  return v && std::string_view(v) == "offscreen";
}

int play(const RunOptions& run, const WindowOptions& w) {
  auto platform = eng::createSdlPlatform();
  if (!platform) {
    std::fprintf(stderr, "tiptoe: %s; running headless\n", platform.error().c_str());
    return runHeadless(run);
  }
  eng::WindowSettings ws;
  ws.width = w.width;
  ws.height = w.height;
  ws.fullscreen = w.fullscreen;
  ws.vsync = w.vsync;
  Display* display = openKeptDisplay(std::move(platform.value()), ws);
  if (!display) return 1;

  eng::SteadyClock clock;
  // A window gets real sound; without a device this falls back to the silent backend.
  auto session = openSession({run.sceneDir, run.dataDir, run.seed, &clock, eng::makeAudioBackend(), run.language, eng::sdlPreferredLocales(), run.mode});
  if (!session) return 2;
  eng::World& world = *session;
  std::unique_ptr<eng::ScriptDriver> drive;
  if (!run.drive.empty() && !(drive = openDrive(world, run.drive))) return 2;
  eng::LoopSettings ls;
  // TIPTOE_INPUT_TRACE=FILE: one line per click, capture, panel and focus change, for the
  // tests that play the game in a real window with real input events.
  if (const char* path = std::getenv("TIPTOE_INPUT_TRACE"); path && *path) {
    auto out = std::make_shared<std::ofstream>(path, std::ios::app);
    if (!*out) std::fprintf(stderr, "tiptoe: cannot write the input trace %s\n", path);
    else ls.input.trace = [out](const std::string& line) { *out << line << std::endl; };
  }
  // TIPTOE_FRAME_TIMES=FILE: our own milliseconds per frame and present's share of them, one
  // frame a line (the browser check prints the native figures beside the page's).
  if (const char* path = std::getenv("TIPTOE_FRAME_TIMES"); path && *path) {
    auto out = std::make_shared<std::ofstream>(path);
    if (!*out) std::fprintf(stderr, "tiptoe: cannot write the frame times %s\n", path);
    else
      ls.frameDone = [out](double seconds, double present) {
        *out << seconds * 1000.0 << ' ' << present * 1000.0 << '\n';
      };
  }
  ls.frameCap = w.fps >= 0 ? w.fps : eng::ControlSettings::inForce(world).frameCap;
  // Nobody can close an offscreen window: play for --seconds of real time.
  if (offscreenDriver()) ls.runSeconds = run.seconds;
  if (drive) {
    // The script plays in the window at real speed and the run ends with it, so that a
    // script doubles as a demo.
    ls.runSeconds = 0;
    ls.beforeTick = [&drive] { return drive->beforeFrame() == eng::DriveState::Running; };
  }
  eng::GameLoop* loopRef = nullptr;
  eng::installDefaultPlatform(world, [&] {
    if (loopRef) loopRef->requestStop();
  });
  world.addService(std::make_unique<eng::ScreenAwake>(*display->platform));
  // Native alerts stay up, drawn by the ad overlay, until the player taps one of their buttons.
  sdk::dialogs::SimulatedAlertDialog::install(world);
  // An Android 14 phone, which asks for the notification permission at the first start.
  sdk::android::SimulatedAndroidBridge::install(world);
  // The review sheet stays up for a player to see: until a tap, or about five seconds.
  sdk::review::SimulatedReviewService::install(world, {.answerFrames = 300});
  eng::GameLoop loop(*display->platform, *display->window, world, *display->renderer, clock, ls);
  loopRef = &loop;
  auto loaded = world.scenes().loadNow(run.scene);
  if (!loaded) {
    std::fprintf(stderr, "tiptoe: %s\n", loaded.error().c_str());
    return 2;
  }
#ifdef __EMSCRIPTEN__
  // The browser owns the loop: one frame per animation frame. simulate_infinite_loop leaves
  // this function's frame (and so everything above on the stack) in place for the page's life.
  struct WebLoop {
    eng::GameLoop* loop;
  };
  static WebLoop web{&loop};
  emscripten_set_main_loop_arg(
      [](void* arg) {
        if (!static_cast<WebLoop*>(arg)->loop->frame()) emscripten_cancel_main_loop();
      },
      &web, 0, 1);
#else
  loop.run();
#endif

  if (drive) {
    // The query lines were the output; a failure ends with its one line and status.
    if (drive->state() != eng::DriveState::Failed) return 0;
    std::fprintf(stderr, "tiptoe: %s\n", drive->failure().message.c_str());
    return drive->failure().exitStatus;
  }
  std::printf("%s\n", eng::dumpJson(runSummary(world, loop.frames())).c_str());
  return 0;
}

}  // namespace

int runWithWindow(RunOptions run, const WindowOptions& window) {
  // run is a copy, so filling in the start-up scene leaves the caller's options alone. The name
  // can still be empty afterwards, hence the second test.
  if (run.scene.empty()) run.scene = startupScene(run.sceneDir);
  if (run.scene.empty()) {
    std::fprintf(stderr, "tiptoe: --scene is required (no build.json in %s) (see --help)\n", run.sceneDir.c_str());
    return 2;
  }
  // Tested before the display, so a screenshot never turns into a headless run on a machine
  // without one.
  if (!window.screenshot.empty()) return runScreenshot(run, window);
  if (!eng::sdlDisplayAvailable()) return runHeadless(run);
  return play(run, window);
}

}  // namespace tiptoe
