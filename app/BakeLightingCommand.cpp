/*
 * Loads a scene into a world of its own, bakes its lighting to JSON and either writes the result
 * or compares it with the file on disk. The shared command-line runner parses the arguments and
 * calls bake, whose return value becomes the exit status: 2 when the scene or the output fails, 1
 * for a stale file under --check.
 */
#include "BakeLightingCommand.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "BakeCommandLine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/gfx/BakedLighting.h"
#include "engine/storage/KeyValueStore.h"
#include "game/tools/ToolBoot.h"

namespace tiptoe {
namespace {

const char* kBakeUsage =
    "usage: tiptoe bake-lighting [--scene NAME|FILE] [--scene-dir DIR] [--check]\n"
    "\n"
    "  Bakes the light on the scene's floors per vertex (the ambient occlusion of its static\n"
    "  boxes, the light of its baked lamps with the boxes' shadows) and writes it to the file\n"
    "  its BakedLighting component's bakedFile names, relative to the scene folder.\n"
    "\n"
    "  --scene S       scene name or path (default GamePlay)\n"
    "  --scene-dir DIR folder that scene names resolve in\n"
    "  --check         write nothing; exit 1 when the baked file is missing or differs\n";

// Returns the code it was given, so a caller can report and leave in one statement.
int fail(int code, const std::string& message) {
  std::fprintf(stderr, "tiptoe bake-lighting: %s\n", message.c_str());
  return code;
}

int bake(const std::string& scene, const std::string& sceneDir, bool check) {
  eng::World world;
  if (auto st = Tamsel::tools::bootWorld(world, {sceneDir, nullptr}); !st) return fail(2, st.error());
  if (auto loaded = world.scenes().loadNow(scene); !loaded) return fail(2, loaded.error());
  // One frame, as the game starts: objects that settle at start (the photo frame onto its
  // shelf) are where the player sees them.
  world.runFrames(1, world.time().fixedDeltaTime);
  std::vector<eng::gfx::BakedLighting*> found;
  world.findObjectsOfType(found);
  // Only the first component found is used, and its bakedFile must not be empty.
  if (found.empty() || found.front()->bakedFile.empty()) return fail(2, scene + ": no BakedLighting with a bakedFile");
  const std::string path = world.scenes().sceneDirectory() + "/" + found.front()->bakedFile;
  const nlohmann::json fresh = eng::gfx::bakeLighting(world);
  if (check) {
    std::ifstream in(path);
    // The false argument turns parse exceptions off: malformed text becomes a discarded value and
    // a missing file a null one, and bakeDifference judges both.
    const nlohmann::json old = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    const std::string diff = eng::gfx::bakeDifference(old, fresh);
    if (!diff.empty()) return fail(1, path + " is stale (" + diff + "): run scripts/bake-lighting");
    std::printf("%s: current\n", path.c_str());
    return 0;
  }
  // The text is complete before the file is opened, since opening with trunc empties the old bake.
  const std::string text = eng::gfx::bakeText(fresh);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Catches a failed open as well, because the stream then stays in its failed state through the
  // write.
  if (!out) return fail(2, path + ": cannot be written");
  std::printf("%s: %zu renderers, %zu bytes\n", path.c_str(), fresh["objects"].size(), text.size());
  return 0;
}

}  // namespace

int runBakeLightingCommand(int argc, char** argv) { return runBakeCommandLine(argc, argv, kBakeUsage, bake, fail); }

}  // namespace tiptoe
