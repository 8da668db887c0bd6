// The command line the bake commands share (bake-navmesh, bake-lighting): --scene NAME,
// --scene-dir DIR, --check and --help, then the bake itself on an in-memory preference store,
// so a bake never writes the player's stored keys.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/storage/KeyValueStore.h"

namespace tiptoe {

// Runs `bake(scene, sceneDir, check)`; returns its exit status, 0 for --help, or 2 (after
// `fail`) for an argument it does not know.
template <class Bake, class Fail>
int runBakeCommandLine(int argc, char** argv, const char* usage, Bake bake, Fail fail) {
  std::string scene = "GamePlay";
  std::string sceneDir = TIPTOE_SCENE_DIR;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--help") {
      std::fputs(usage, stdout);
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
  const int code = bake(scene, sceneDir, check);
  eng::Prefs::install(std::move(previous));
  return code;
}

}  // namespace tiptoe
