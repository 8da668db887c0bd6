#include "BakeNavMeshCommand.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FileText.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshComponents.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Boot.h"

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
    "  --check         write nothing; exit 1 when the baked file is missing or differs\n";

int fail(int code, const std::string& message) {
  std::fprintf(stderr, "tiptoe bake-navmesh: %s\n", message.c_str());
  return code;
}

int bake(const std::string& scene, const std::string& sceneDir, bool check) {
  eng::World world;
  if (auto st = Tamsel::bootWorld(world, {sceneDir, nullptr}); !st) return fail(2, st.error());
  if (auto loaded = world.scenes().loadNow(scene); !loaded) return fail(2, loaded.error());
  std::vector<eng::NavMeshSurface*> surfaces;
  world.findObjectsOfType(surfaces);
  eng::NavMeshSurface* surface = surfaces.empty() ? nullptr : surfaces.front();
  if (!surface || surface->bakedFile.empty()) return fail(2, scene + ": no NavMeshSurface with a bakedFile");
  surface->mesh();  // takes the old file now, so that the build below is what mesh() holds
  if (auto built = surface->build(); !built) return fail(2, scene + ": " + built.error());

  const std::string path = world.scenes().sceneDirectory() + "/" + surface->bakedFile;
  if (auto inside = eng::fileInsideFolder(world.scenes().sceneDirectory(), surface->bakedFile); !inside)
    return fail(2, scene + ": NavMeshSurface.bakedFile \"" + surface->bakedFile + "\" " + inside.error());
  const std::vector<std::uint8_t> bytes = surface->mesh().save();
  if (check) {
    auto old = eng::readFileText(path);
    if (!old || old.value() != std::string(bytes.begin(), bytes.end()))
      return fail(1, path + " is stale: run scripts/bake-navmesh");
    std::printf("%s: current\n", path.c_str());
    return 0;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) return fail(2, path + ": cannot be written");
  std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
  return 0;
}

}  // namespace

int runBakeNavMeshCommand(int argc, char** argv) {
  std::string scene = "GamePlay";
  std::string sceneDir = TIPTOE_SCENE_DIR;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--help") {
      std::fputs(kBakeUsage, stdout);
      return 0;
    }
    if (a == "--check") {
      check = true;
    } else if ((a == "--scene" || a == "--scene-dir") && i + 1 < argc) {
      (a == "--scene" ? scene : sceneDir) = argv[++i];
    } else {
      return fail(2, "unknown argument '" + std::string(a) + "' (see --help)");
    }
  }

  auto previous = eng::Prefs::install(eng::makeMemoryStore());
  int code = bake(scene, sceneDir, check);
  eng::Prefs::install(std::move(previous));
  return code;
}

}  // namespace tiptoe
