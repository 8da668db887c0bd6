// tiptoe: the game executable. With --headless it runs without a window; otherwise it plays in
// a window, or writes an offscreen screenshot (WindowRunner.h).
//
//   tiptoe [--scene FILE|NAME] [--size WxH] [--fps N] [--fullscreen]
//   tiptoe --screenshot FILE.png [--scene FILE|NAME] [--at SECONDS] [--size WxH]
//   tiptoe --screenshot FILE.png --room NAME [--scene FILE|NAME] [--size WxH]
//   tiptoe --map FILE.png [--scene FILE|NAME] [--size WxH]
//   tiptoe --headless --scene FILE|NAME --seconds S [--seed N] [--data-dir DIR]
//   tiptoe --headless --scene FILE|NAME --drive SCRIPT [--seed N] [--data-dir DIR]
//   tiptoe --headless ... --record-audio FILE.wav   (the run's mixed sound, and its loudness)
//   tiptoe --headless --autoplay [--scene FILE|NAME] [--seed N] [--mode N] [--data-dir DIR]
//   tiptoe --headless --monkey [--scene FILE|NAME] --seed N --seconds S    (Monkey.h)
//   tiptoe types [--json | --markdown]
//   tiptoe bake-navmesh [--scene NAME|FILE] [--check]
//   tiptoe bake-lighting [--scene NAME|FILE] [--check]
//
// Bad input ends with exit status 2 and one line that says what was wrong.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "BakeLightingCommand.h"
#include "BakeNavMeshCommand.h"
#include "EventsCommand.h"
#include "ads/core/EndpointSettings.h"
#include "HeadlessRunner.h"
#include "MapCommand.h"
#include "Monkey.h"
#include "NumberFlags.h"
#include "TypesCommand.h"
#include "WindowRunner.h"
#include "game/core/GameMode.h"

namespace {

const char* kUsage =
    "usage: tiptoe [--headless] --scene FILE|NAME [--seconds S | --drive SCRIPT] [--seed N] [--data-dir DIR]\n"
    "\n"
    "  --headless       run without a window at the fixed step, as fast as possible\n"
    "  --scene S        scene name (looked up in the scene folder) or path to a .json file\n"
    "  --seconds S      game seconds to run (default 5)\n"
    "  --drive SCRIPT   play a script of steps and queries instead, one JSON line per query\n"
    "  --map FILE       write a top-down picture of the level (--scene, default GamePlay) to PNG\n"
    "                   file FILE, --size WxH (default 1280x720): walls, rooms, task spots,\n"
    "                   zones, the parents' ways, spawn and cleaning points, and a legend\n"
    "  --autoplay       (with --headless) a bot plays the level (default GamePlay) to its escape:\n"
    "                   one JSON line per finished task, then a summary; exit 1 when stuck\n"
    "  --monkey         play `seconds` with random input from the seed, checking the game's\n"
    "                   invariants every frame (headless only; exit status 1 on a broken one)\n"
    "  --record-audio F (with --headless --seconds or --drive) mix the run's sound by the game clock\n"
    "                   into WAV file F and print its RMS loudness per second, dBFS, as one JSON line\n"
    "  --frame-step S   (with --headless) seconds each frame advances (0.001 to 0.25; default the\n"
    "                   fixed step, 0.02); game time and the answers of a script stay the same\n"
    "  --seed N         seed for the random source (default 0)\n"
    "  --mode N         play the house in game mode N as the menu's card would: 0 free, 1 Night,\n"
    "                   2 Hurry (stored under ModeNumber_; default: the stored mode)\n"
    "  --lang CODE      draw the texts in this language (en, de, es, fr, ja, pt_BR, ru, tr) for this\n"
    "                   run, over the stored choice and the system's\n"
    "  --data-dir DIR   where the key/value store lives (default: the user's data folder)\n"
    "  --scene-dir DIR  folder that scene names resolve in\n"
    "  --settings FILE  endpoint settings (remote configuration, country, collector; see\n"
    "                   ads/data/endpoints.json); default $TIPTOE_ENDPOINTS, else that file\n"
    "  --help           this text\n"
    "  --version        the version\n"
    "  events           list the analytics events queued on this device (tiptoe events --help)\n"
    "  types            the scene format: every component, its fields and methods (tiptoe types --help)\n"
    "  bake-navmesh     write a scene's baked navigation mesh (tiptoe bake-navmesh --help)\n"
    "  bake-lighting    write a scene's baked floor light (tiptoe bake-lighting --help)\n";

// The flags that take a path or a name; an empty one (--scene "") is refused rather than read as
// none. (An empty number is refused by its own range check.)
constexpr std::string_view kTextFlags[] = {"--settings", "--map",   "--scene",      "--data-dir",
                                           "--scene-dir", "--drive", "--screenshot", "--room", "--lang"};

// Flags that only a window (or, for --at, a screenshot) reads; a headless run would drop them
// without a word.
constexpr std::string_view kWindowOnlyFlags[] = {"--fullscreen", "--fps", "--at", "--no-vsync"};
// Flags of a run that plays; a map is drawn after one frame and would drop them.
constexpr std::string_view kPlayFlags[] = {"--drive", "--seconds",    "--at",       "--frame-step",
                                           "--fps",   "--fullscreen", "--no-vsync"};

int usageError(const std::string& message) {
  std::fprintf(stderr, "tiptoe: %s (see --help)\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "events") return tiptoe::runEventsCommand(argc - 1, argv + 1);
  if (argc > 1 && std::string_view(argv[1]) == "types") return tiptoe::runTypesCommand(argc - 1, argv + 1);
  if (argc > 1 && std::string_view(argv[1]) == "bake-navmesh") return tiptoe::runBakeNavMeshCommand(argc - 1, argv + 1);
  if (argc > 1 && std::string_view(argv[1]) == "bake-lighting") return tiptoe::runBakeLightingCommand(argc - 1, argv + 1);
  tiptoe::RunOptions opt;
  tiptoe::WindowOptions window;
  std::string windowError;
  std::string map;
  bool secondsGiven = false;
  std::set<std::string, std::less<>> given;  // every flag counts once: a second one is a mistake, not an update
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a.starts_with("--") && !given.insert(std::string(a)).second)
      return usageError(std::string(a) + " is given twice: give it once");
    if (std::find(std::begin(kTextFlags), std::end(kTextFlags), a) != std::end(kTextFlags) && i + 1 < argc &&
        argv[i + 1][0] == '\0')
      return usageError(std::string(a) + " needs a value, not an empty one");
    auto value = [&](std::string_view flag) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)flag;
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      std::fputs(tiptoe::kWindowUsage, stdout);
      return 0;
    } else if (a == "--version") {
      std::printf("tiptoe %s\n", TIPTOE_VERSION);
      return 0;
    } else if (a == "--settings") {
      if (i + 1 >= argc) return usageError("--settings needs a value");
      if (auto st = ads::EndpointSettings::use(argv[++i]); !st) {
        std::fprintf(stderr, "tiptoe: %s\n", st.error().c_str());
        return 2;
      }
    } else if (a == "--map") {
      if (i + 1 >= argc) return usageError("--map needs a value");
      map = argv[++i];
    } else if (a == "--headless") {
      opt.headless = true;
    } else if (a == "--autoplay") {
      opt.autoplay = true;
    } else if (a == "--monkey") {
      opt.monkey = true;
    } else if (a == "--frame-step") {
      const char* v = value(a);
      if (!v) return usageError("--frame-step needs a value");
      if (!tiptoe::readDecimal(v, tiptoe::kMinFrameStep, tiptoe::kMaxFrameStep, opt.frameStep))
        return usageError(tiptoe::badValue(a, "seconds from 0.001 to 0.25", v));
    } else if (a == "--scene" || a == "--data-dir" || a == "--scene-dir" || a == "--seconds" || a == "--seed" ||
               a == "--drive" || a == "--record-audio" || a == "--mode" || a == "--lang") {
      const char* v = value(a);
      if (!v) return usageError(std::string(a) + " needs a value");
      secondsGiven = secondsGiven || a == "--seconds";
      if (a == "--scene") opt.scene = v;
      else if (a == "--data-dir") opt.dataDir = v;
      else if (a == "--scene-dir") opt.sceneDir = v;
      else if (a == "--drive") opt.drive = v;
      else if (a == "--record-audio") opt.recordAudio = v;
      else if (a == "--lang") opt.language = v;
      else if (a == "--seconds" && !tiptoe::readDecimal(v, 0, tiptoe::kMaxRunSeconds, opt.seconds))
        return usageError(tiptoe::badValue(a, "seconds from 0 to 86400", v));
      else if (a == "--seed" && !tiptoe::readWhole(v, 0, UINT64_MAX, opt.seed))
        return usageError(tiptoe::badValue(a, "a whole number from 0 to 18446744073709551615", v));
      else if (a == "--mode") {
        std::uint64_t mode = 0;
        if (!tiptoe::readWhole(v, 0, Tamsel::kGameModeCount - 1, mode))
          return usageError(tiptoe::badValue(a, "a game mode: 0 (free), 1 (Night) or 2 (Hurry)", v));
        opt.mode = static_cast<int>(mode);
      }
    } else if (int took = tiptoe::parseWindowFlag(argc, argv, i, window, windowError)) {
      if (took < 0) return usageError(windowError);
    } else {
      return usageError("unknown argument '" + std::string(a) + "'");
    }
  }
  if (opt.autoplay) {
    if (!opt.headless) return usageError("--autoplay needs --headless");
    if (!opt.drive.empty() || secondsGiven) return usageError("--autoplay plays on its own: no --drive or --seconds with it");
    if (!window.screenshot.empty() || !map.empty()) return usageError("--autoplay cannot take a --screenshot or a --map");
    if (opt.scene.empty()) opt.scene = "GamePlay";
  }
  if (opt.frameStep > 0 && (!opt.headless || opt.autoplay || opt.monkey))
    return usageError("--frame-step paces a headless run or script: add --headless (not with --autoplay or --monkey)");
  if (opt.monkey && (!window.screenshot.empty() || !map.empty()))
    return usageError("--monkey runs headless only: it cannot take a --screenshot or a --map");
  if (opt.monkey && !opt.headless) return usageError("--monkey runs headless only: add --headless");
  if (!opt.recordAudio.empty() && (!opt.headless || opt.autoplay || opt.monkey))
    return usageError("--record-audio records a headless run or script: add --headless (not with --autoplay or --monkey)");
  if (opt.monkey && (!opt.drive.empty() || opt.autoplay))
    return usageError("--monkey, --drive and --autoplay are three ways to play: pick one");
  if (secondsGiven && !opt.drive.empty())
    return usageError("--seconds and --drive cannot be combined: a script plays to its own end");
  if (opt.headless && window.screenshot.empty())
    for (std::string_view flag : kWindowOnlyFlags)
      if (given.contains(flag)) return usageError(std::string(flag) + " is for a window: not with --headless");
  if (opt.sceneDir.empty()) {
    opt.sceneDir = TIPTOE_SCENE_DIR;
  } else if (std::error_code ec; !std::filesystem::is_directory(opt.sceneDir, ec)) {
    return usageError("--scene-dir " + opt.sceneDir + ": " + (ec ? ec.message() : std::string("not a folder")));
  }
  if (!window.room.empty() && window.screenshot.empty()) return usageError("--room needs --screenshot");
  if (!window.room.empty() && !opt.drive.empty()) return usageError("--room and --drive cannot be combined");
  if (!map.empty()) {
    if (!window.screenshot.empty()) return usageError("--map and --screenshot cannot be combined");
    for (std::string_view flag : kPlayFlags)
      if (given.contains(flag))
        return usageError("--map draws the level after one frame: it takes no " + std::string(flag));
    if (opt.scene.empty()) opt.scene = "GamePlay";  // the level, not the start-up scene
    return tiptoe::runMap(opt, map, window.width, window.height);
  }
  tiptoe::installEventQueue(opt.dataDir);
  tiptoe::applyScreenFlags(opt, window);
  if (tiptoe::wantsWindow(opt, window)) return tiptoe::runWithWindow(opt, window);
  if (opt.scene.empty()) opt.scene = tiptoe::startupScene(opt.sceneDir);
  if (opt.scene.empty()) return usageError("--scene is required (no build list in " + opt.sceneDir + ")");
  return opt.monkey ? tiptoe::runMonkey(opt) : tiptoe::runHeadless(opt);
}
