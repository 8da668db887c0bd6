// tiptoe --screenshot: loads the scene, runs it at the fixed step on a manual clock for
// --at seconds of game time, renders one frame offscreen and writes it as a PNG. Prints one
// JSON line: the file, the size, and how long the first frame took from process start.
// With --drive the script plays meanwhile (its query lines come first): the picture is taken
// at --at seconds, where the script is then, or where it ends when no --at is given. A script
// that fails stops the run with its failure line and status, and writes no picture. With --room
// the player is put in a corner of that room, looking across it (roomDrive below).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Display.h"
#include "Drive.h"
#include "Session.h"
#include "WindowRunner.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/gfx/GlRenderer.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/ScreenAwake.h"
#include "engine/platform/ScreenInfo.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/player/FirstPersonController.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UiSystem.h"
#include "game/map/LevelMap.h"
#include "engine/core/JsonText.h"

namespace tiptoe {

namespace {

// Taken while the program's statics start, before main.
const auto kProcessStart = std::chrono::steady_clock::now();

double msSinceStart() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
}

// Peak resident memory of this process, MB (Linux); 0 where it cannot be read.
double peakResidentMB() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return 0;
}

// --room: after one frame (so every Start has run), a two-step script that puts the player in
// the room's first clear corner, facing its middle, and aims the camera there.
std::unique_ptr<eng::ScriptDriver> roomDrive(eng::World& world, const std::string& name) {
  world.runFrames(1, 0);
  const Tamsel::LevelPlan plan = Tamsel::readLevelPlan(world);
  const Tamsel::PlanRoom* room = nullptr;
  std::string names;
  for (const auto& r : plan.rooms) {
    if (r.name == name) room = &r;
    names += (names.empty() ? "" : ", ") + r.name;
  }
  if (!room) {
    std::fprintf(stderr, "tiptoe: --room: no room '%s' in the scene (its rooms: %s)\n", name.c_str(),
                 names.empty() ? "none" : names.c_str());
    return nullptr;
  }
  // The player keeps its height above the floor it stands on.
  const auto* player = world.findObjectOfType<eng::FirstPersonController>();
  float height = 0.85f;
  if (player) {
    const eng::Vector3 at = player->transform().position();
    height = at.y - Tamsel::floorHeight(plan, {at.x, at.z}, 0);
  }
  const Tamsel::RoomView view = Tamsel::roomView(plan, *room);
  const nlohmann::json move = {{"move", {view.eye.x, view.eye.y + height, view.eye.z}}, {"yaw", view.yaw}};
  const nlohmann::json aim = {{"aim", {view.target.x, view.target.y, view.target.z}}};
  eng::Log::setStderr(false);
  auto driver = std::make_unique<eng::ScriptDriver>(world);
  if (auto st = driver->load(eng::dumpJson(move) + "\n" + eng::dumpJson(aim) + "\n", "--room " + name); !st) {
    std::fprintf(stderr, "tiptoe: %s\n", st.error().c_str());
    return nullptr;
  }
  return driver;
}

}  // namespace

int runScreenshot(const RunOptions& run, const WindowOptions& w) {
#ifndef __EMSCRIPTEN__  // the page's canvas is the browser's only display
  // Always offscreen, display or not.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
#endif
  auto platform = eng::createSdlPlatform({false});
  if (!platform) {
    std::fprintf(stderr, "tiptoe: %s\n", platform.error().c_str());
    return 1;
  }
  eng::WindowSettings ws;
  ws.width = w.width;
  ws.height = w.height;
  ws.hidden = true;
  ws.vsync = false;
  Display* display = openKeptDisplay(std::move(platform.value()), ws);
  if (!display) return 1;

  auto session = openSession({run.sceneDir, run.dataDir, run.seed, nullptr, nullptr, run.language, {}, run.mode});
  if (!session) return 2;
  eng::World& world = *session;
  eng::installDefaultPlatform(world);
  world.addService(std::make_unique<eng::ScreenAwake>(*display->platform));
  const int width = display->window->width(), height = display->window->height();
  const float density = w.density > 0 ? w.density : display->window->density();
  eng::ui::UiSystem::of(world).setScreen({width, height, {}, density});
  if (auto* info = world.service<eng::ScreenInfo>()) info->set({width, height, {}, density});
  std::unique_ptr<eng::ScriptDriver> drive;
  if (!run.drive.empty() && !(drive = openDrive(world, run.drive))) return 2;
  auto loaded = world.scenes().loadNow(run.scene);
  if (!loaded) {
    std::fprintf(stderr, "tiptoe: %s\n", loaded.error().c_str());
    return 2;
  }
  if (!w.room.empty() && !(drive = roomDrive(world, w.room))) return 2;
  const double step = world.time().fixedDeltaTime;
  const auto frames = static_cast<int>(w.at / step + 0.5);
  if (drive) {
    for (int frame = 0;; ++frame) {
      const eng::DriveState s = drive->beforeFrame();
      if (s == eng::DriveState::Failed) {
        std::fprintf(stderr, "tiptoe: %s\n", drive->failure().message.c_str());
        return drive->failure().exitStatus;
      }
      // At least one frame, so Start() has run.
      if (frame > 0 && (w.at > 0 ? frame >= frames : s == eng::DriveState::Finished)) break;
      world.runFrames(1, step);
    }
  } else if (frames > 0) {
    world.runFrames(frames, step);
  } else {
    world.runFrames(1, 0);  // at least one frame, so Start() has run; --at 0 takes no game time
  }

  display->renderer->render(world, width, height);
  display->renderer->finish();
  const double firstFrameMs = msSinceStart();
  auto image = display->renderer->capture();
  if (!image) {
    std::fprintf(stderr, "tiptoe: %s\n", image.error().c_str());
    return 1;
  }
  if (auto st = image->writePng(w.screenshot); !st) {
    std::fprintf(stderr, "tiptoe: %s\n", st.error().c_str());
    return 1;
  }
  const auto& stats = display->renderer->stats();
  nlohmann::json summary = {{"screenshot", w.screenshot},
                            {"width", width},
                            {"height", height},
                            {"seconds", std::round(world.time().time * 1000.0) / 1000.0},
                            {"drawCalls", stats.drawCalls},
                            {"meshesDrawn", stats.meshesDrawn},
                            {"meshesCulled", stats.meshesCulled},
                            {"firstFrameMs", static_cast<int>(firstFrameMs + 0.5)},
                            {"peakResidentMB", static_cast<int>(peakResidentMB() + 0.5)}};
  std::printf("%s\n", eng::dumpJson(summary).c_str());
  return 0;
}

}  // namespace tiptoe
