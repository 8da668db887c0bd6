#include "MapCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "Session.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/gfx/FontAtlas.h"
#include "game/map/LevelMap.h"
#include "engine/core/JsonText.h"

namespace tiptoe {

int runMap(const RunOptions& run, const std::string& file, int width, int height) {
  // The level's own log lines are no part of the map; a failure is the one line below.
  eng::Log::setStderr(false);
  // Refuse a file that cannot be written before the level loads. Appending creates nothing
  // that was not there, and leaves what was there until the picture replaces it.
  std::error_code ec;  // a name too long or a loop of links: fopen says why below
  const bool existed = std::filesystem::exists(file, ec);
  if (FILE* probe = std::fopen(file.c_str(), "ab")) {
    std::fclose(probe);
    if (!existed) std::remove(file.c_str());
  } else {
    std::fprintf(stderr, "tiptoe: cannot write %s: %s\n", file.c_str(), std::strerror(errno));
    return 2;
  }
  auto session = openSession({run.sceneDir, run.dataDir, run.seed, nullptr, nullptr, run.language, {}, run.mode});
  if (!session) return 2;
  eng::World& world = *session;
  auto loaded = world.scenes().loadNow(run.scene);
  if (!loaded) {
    std::fprintf(stderr, "tiptoe: %s\n", loaded.error().c_str());
    return 2;
  }
  world.runFrames(1, 0);  // one frame, so every Start has run; no game time passes

  const Tamsel::LevelPlan plan = Tamsel::readLevelPlan(world);
  auto font = eng::gfx::FontAtlas::build();
  if (!font) {
    std::fprintf(stderr, "tiptoe: %s\n", font.error().c_str());
    return 1;
  }
  const std::string title = std::filesystem::path(run.scene).stem().string();
  const auto image = Tamsel::drawLevelPlan(plan, width, height, font.value(), title);
  if (auto st = image.writePng(file); !st) {
    std::fprintf(stderr, "tiptoe: %s\n", st.error().c_str());
    return 2;
  }
  nlohmann::json rooms = nlohmann::json::array();
  for (const auto& r : plan.rooms) rooms.push_back(r.name);
  const nlohmann::json summary = {{"map", file},
                                  {"width", width},
                                  {"height", height},
                                  {"rooms", rooms},
                                  {"walls", plan.walls.size()},
                                  {"furniture", plan.furniture.size()},
                                  {"items", plan.items.size()},
                                  {"taskSpots", plan.tasks.size()},
                                  {"zones", plan.zones.size()},
                                  {"walkers", plan.walkers.size()}};
  std::printf("%s\n", eng::dumpJson(summary).c_str());
  return 0;
}

}  // namespace tiptoe
