/*
 * Builds the navigation mesh of a scene's first NavMeshSurface and saves it, or with --check tells
 * whether the saved one still fits the scene. The check computes a hash of the surface's input and
 * settings and compares it with the one stored in the file, so it builds no mesh. Failures to
 * load, build or write give 2, and a file that fails the check gives 1.
 */
#include "BakeNavMeshCommand.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BakeCommandLine.h"
#include "engine/core/FileText.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshComponents.h"
#include "engine/storage/KeyValueStore.h"
#include "game/tools/ToolBoot.h"

namespace tiptoe {
namespace {

const char* kBakeUsage =
    "usage: tiptoe bake-navmesh [--scene NAME|FILE] [--scene-dir DIR] [--check]\n"
    "\n"
    "  Builds the scene's navigation mesh from its static box colliders and writes it to the\n"
    "  file its NavMeshSurface's bakedFile names, relative to the scene folder.\n"
    "\n"
    "  --scene S       scene name or path (default GamePlay)\n"
    "  --scene-dir DIR folder that scene names resolve in\n"
    "  --check         write nothing; exit 1 when the baked file is missing, unreadable or\n"
    "                  stale: baked from other geometry or settings than the scene gives now\n"
    "                  (the file records a hash of them, the same on every machine)\n";

int fail(int code, const std::string& message) {
  std::fprintf(stderr, "tiptoe bake-navmesh: %s\n", message.c_str());
  return code;
}

// Sixteen digits and the closing null fill the 17 characters. Zero padding keeps hashes equally
// long: 255 becomes 00000000000000ff.
std::string hex(std::uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// The verdict compares what the file was baked from with what the scene gives now, never the
// baked bytes: those may differ in the last bits between compilers, the input does not.
int checkBaked(const std::string& path, std::uint64_t now) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(1, path + " is missing: run scripts/bake-navmesh");
  // The extra parentheses around the first iterator are needed; without them the line would
  // declare a function instead of a vector.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  eng::NavMesh baked;
  if (auto st = baked.load(bytes); !st) return fail(1, path + " cannot be read (" + st.error() + "): run scripts/bake-navmesh");
  const std::optional<std::uint64_t> then = baked.builtFrom();
  // A file can load well and still carry no hash. It gets its own message, as there is nothing to
  // compare.
  if (!then) return fail(1, path + " records no input hash (an older bake): run scripts/bake-navmesh");
  if (*then != now) {
    return fail(1, path + " is stale: baked from input " + hex(*then) + ", the scene now gives " + hex(now) +
                       ": run scripts/bake-navmesh");
  }
  std::printf("%s: current (input %s)\n", path.c_str(), hex(now).c_str());
  return 0;
}

int bake(const std::string& scene, const std::string& sceneDir, bool check) {
  eng::World world;
  if (auto st = Tamsel::tools::bootWorld(world, {sceneDir, nullptr}); !st) return fail(2, st.error());
  if (auto loaded = world.scenes().loadNow(scene); !loaded) return fail(2, loaded.error());
  std::vector<eng::NavMeshSurface*> surfaces;
  world.findObjectsOfType(surfaces);
  eng::NavMeshSurface* surface = surfaces.empty() ? nullptr : surfaces.front();
  if (!surface || surface->bakedFile.empty()) return fail(2, scene + ": no NavMeshSurface with a bakedFile");
  const std::string path = world.scenes().sceneDirectory() + "/" + surface->bakedFile;
  // Refuses a bakedFile that leads out of the scene folder. This must stay ahead of both branches
  // below, since one reads the path and the other overwrites it.
  if (auto inside = eng::fileInsideFolder(world.scenes().sceneDirectory(), surface->bakedFile); !inside)
    return fail(2, scene + ": NavMeshSurface.bakedFile \"" + surface->bakedFile + "\" " + inside.error());
  if (check) {
    // Hashing can fail too, so the result is tested before it is dereferenced.
    auto now = eng::NavMesh::inputHash(surface->input(), surface->settings());
    if (!now) return fail(2, scene + ": " + now.error());
    return checkBaked(path, *now);
  }

  surface->mesh();  // takes the old file now, so that the build below is what mesh() holds
  // A failed build returns here, before the output is opened, and so leaves the old file as it
  // was.
  if (auto built = surface->build(); !built) return fail(2, scene + ": " + built.error());
  // mesh() now gives the mesh just built, and its bytes are ready before trunc empties the file.
  const std::vector<std::uint8_t> bytes = surface->mesh().save();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) return fail(2, path + ": cannot be written");
  // Prints the hash stored in the new mesh, the same value a later --check reads back from the
  // file.
  std::printf("%s: %zu bytes (input %s)\n", path.c_str(), bytes.size(), hex(*surface->mesh().builtFrom()).c_str());
  return 0;
}

}  // namespace

int runBakeNavMeshCommand(int argc, char** argv) { return runBakeCommandLine(argc, argv, kBakeUsage, bake, fail); }

}  // namespace tiptoe
