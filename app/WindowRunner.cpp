#include "WindowRunner.h"

#include "Display.h"
#include "Session.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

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

namespace tiptoe {

int runScreenshot(const RunOptions& run, const WindowOptions& window);  // Screenshot.cpp

const char* const kWindowUsage =
    "\n"
    "Without --headless the game opens a window (or runs headless when there is no display):\n"
    "  --screenshot F   render offscreen after --at seconds of game time and write PNG file F\n"
    "  --at S           game seconds to run at the fixed step before the screenshot (default 0;\n"
    "                   with --drive, default: where the script ends)\n"
    "  --size WxH       window or screenshot size in pixels (default 1280x720); headless: the\n"
    "                   screen the game lays out for (default 1080x1920)\n"
    "  --density D      pixels per density-independent unit, 0.5 to 8 (default: the display's;\n"
    "                   headless 3)\n"
    "  --fps N          frame-rate cap: 30, 60 or 0 for none (default: the settings menu's, 60)\n"
    "  --fullscreen     start in full screen (F11 toggles it)\n"
    "  --no-vsync       do not wait for the display\n"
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
  if (a != "--screenshot" && a != "--at" && a != "--size" && a != "--fps" && a != "--density") return 0;
  if (i + 1 >= argc) {
    error = std::string(a) + " needs a value";
    return -1;
  }
  const std::string v = argv[++i];
  char* end = nullptr;
  if (a == "--screenshot") {
    out.screenshot = v;
  } else if (a == "--at") {
    out.at = std::strtod(v.c_str(), &end);
    if (v.empty() || *end != '\0' || out.at < 0) {
      error = "--at expects a non-negative number, got '" + v + "'";
      return -1;
    }
  } else if (a == "--size") {
    const long w = std::strtol(v.c_str(), &end, 10);
    const long h = *end == 'x' ? std::strtol(end + 1, &end, 10) : 0;
    if (*end != '\0' || w < 16 || h < 16 || w > 8192 || h > 8192) {
      error = "--size expects WIDTHxHEIGHT in pixels (16 to 8192), got '" + v + "'";
      return -1;
    }
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.sizeGiven = true;
  } else if (a == "--density") {
    const double d = std::strtod(v.c_str(), &end);
    if (v.empty() || *end != '\0' || !(d >= 0.5 && d <= 8)) {
      error = "--density expects a number from 0.5 to 8, got '" + v + "'";
      return -1;
    }
    out.density = static_cast<float>(d);
  } else {
    const long fps = std::strtol(v.c_str(), &end, 10);
    if (v.empty() || *end != '\0' || fps < 0 || fps > 1000) {
      error = "--fps expects 30, 60 or 0, got '" + v + "'";
      return -1;
    }
    out.fps = static_cast<int>(fps);
  }
  return 1;
}

void applyScreenFlags(RunOptions& run, const WindowOptions& window) {
  if (window.sizeGiven) {
    run.width = window.width;
    run.height = window.height;
  }
  run.density = window.density;
}

bool wantsWindow(const RunOptions& run, const WindowOptions& window) { return !window.screenshot.empty() || !run.headless; }

namespace {

// The start-up scene: the first name in the scene folder's build.json.
std::string startupScene(const std::string& sceneDir) {
  std::ifstream in(sceneDir + "/build.json");
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_array() && !j.empty() && j[0].is_string()) return j[0].get<std::string>();
  return {};
}

bool offscreenDriver() {
  const char* v = std::getenv("SDL_VIDEODRIVER");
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
  auto display = openDisplay(*platform.value(), ws);
  if (!display) return 1;

  eng::SteadyClock clock;
  // A window gets real sound; without a device this falls back to the silent backend.
  auto session = openSession({run.sceneDir, run.dataDir, run.seed, &clock, eng::makeAudioBackend()});
  if (!session) return 2;
  eng::World& world = *session;
  eng::LoopSettings ls;
  ls.frameCap = w.fps >= 0 ? w.fps : eng::ControlSettings::inForce(world).frameCap;
  // Nobody can close an offscreen window: play for --seconds of real time.
  if (offscreenDriver()) ls.runSeconds = run.seconds;
  eng::GameLoop* loopRef = nullptr;
  eng::installDefaultPlatform(world, [&] {
    if (loopRef) loopRef->requestStop();
  });
  world.addService(std::make_unique<eng::ScreenAwake>(*platform.value()));
  eng::GameLoop loop(*platform.value(), *display->window, world, *display->renderer, clock, ls);
  loopRef = &loop;
  auto loaded = world.scenes().loadNow(run.scene);
  if (!loaded) {
    std::fprintf(stderr, "tiptoe: %s\n", loaded.error().c_str());
    return 2;
  }
  loop.run();

  nlohmann::json summary = {{"scene", world.scenes().activeScene() ? world.scenes().activeScene()->name : ""},
                            {"seconds", world.time().time},
                            {"frames", loop.frames()},
                            {"fixedSteps", world.fixedStepCount()},
                            {"liveObjects", world.objectCount()}};
  std::printf("%s\n", summary.dump().c_str());
  return 0;
}

}  // namespace

int runWithWindow(RunOptions run, const WindowOptions& window) {
  if (run.scene.empty()) run.scene = startupScene(run.sceneDir);
  if (run.scene.empty()) {
    std::fprintf(stderr, "tiptoe: --scene is required (no build.json in %s) (see --help)\n", run.sceneDir.c_str());
    return 2;
  }
  if (!window.screenshot.empty()) return runScreenshot(run, window);
  if (!eng::sdlDisplayAvailable()) return runHeadless(run);
  return play(run, window);
}

}  // namespace tiptoe
