#include "Session.h"

#include <cstdio>

#include "engine/core/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/Data.h"
#include "game/tools/ToolBoot.h"
#include "sdk/dialogs/SimulatedAlertDialog.h"

namespace tiptoe {

std::unique_ptr<eng::World> openSession(SessionOptions options) {
  eng::Random::InitState(options.seed);
  const std::string dataDir = options.dataDir.empty() ? eng::defaultDataDir() : options.dataDir;
  eng::Prefs::install(eng::openStoreOrMemory(dataDir + "/prefs.db"));
  // The menu stores the chosen card before the house loads; --mode does the same, so the
  // house reads it as it would after the menu.
  if (options.mode >= 0) Tamsel::Data::SetData_Int(Tamsel::Data::Mode, options.mode);
  eng::WorldSettings settings;
  settings.sceneDirectory = options.sceneDir;
  settings.clock = options.clock;
  auto world = std::make_unique<eng::World>(settings);
  if (auto st = Tamsel::tools::bootWorld(*world, {options.sceneDir, std::move(options.audio), options.language, options.preferredLocales}); !st) {
    std::fprintf(stderr, "tiptoe: %s\n", st.error().c_str());
    return nullptr;
  }
  // Native alerts (no network, no ad to show) stay up, drawn by the ad overlay, until a tap.
  sdk::dialogs::SimulatedAlertDialog::install(*world);
  return world;
}

}  // namespace tiptoe
