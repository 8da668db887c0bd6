#include "Session.h"

#include <cstdio>

#include "engine/core/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Boot.h"

namespace tiptoe {

std::unique_ptr<eng::World> openSession(SessionOptions options) {
  eng::Random::InitState(options.seed);
  const std::string dataDir = options.dataDir.empty() ? eng::defaultDataDir() : options.dataDir;
  eng::Prefs::install(eng::openStoreOrMemory(dataDir + "/prefs.db"));
  eng::WorldSettings settings;
  settings.sceneDirectory = options.sceneDir;
  settings.clock = options.clock;
  auto world = std::make_unique<eng::World>(settings);
  if (auto st = Tamsel::bootWorld(*world, {options.sceneDir, std::move(options.audio), options.language, options.preferredLocales}); !st) {
    std::fprintf(stderr, "tiptoe: %s\n", st.error().c_str());
    return nullptr;
  }
  return world;
}

}  // namespace tiptoe
