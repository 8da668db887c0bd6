// The level's top-down plan (tiptoe --map) over picture sizes and scenes. The input's first
// line is "WxH SCENE": a size (each side 16 to 2048 pixels; anything else is folded into that
// range) and one of the shipped levels, or "-" for a scene given as text by the rest of the
// input. The scene is booted as the game boots a level, one frame runs (no game time), and the
// plan is read and drawn. Drawing must end for every size and every level, and a refused
// scene must say why.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "GameWorld.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/gfx/FontAtlas.h"
#include "game/GameTypes.h"
#include "game/map/LevelMap.h"

namespace {

constexpr int kMinSide = 16, kMaxSide = 2048;

// The levels a map is drawn of; any other name reads as the first.
const char* const kScenes[] = {"GamePlay", "Rules", TIPTOE_SOURCE_DIR "/tests/scenes/TestLevel.json",
                               TIPTOE_SOURCE_DIR "/tests/drive/Room.json"};

int fold(long long v) {
  return kMinSide + static_cast<int>(static_cast<unsigned long long>(v) % (kMaxSide - kMinSide + 1));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Tamsel::registerGameTypes(eng::TypeRegistry::instance());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fuzz::text(data, size);
  const std::size_t eol = input.find('\n');
  const std::string header = input.substr(0, eol);
  long long w = 0, h = 0;
  char name[64] = {};
  if (std::sscanf(header.c_str(), "%lldx%lld %63s", &w, &h, name) != 3) return 0;
  const std::string scene(name);

  static const auto font = eng::gfx::FontAtlas::build();
  fuzz::expect(static_cast<bool>(font), "the font builds");
  fuzz::freshStart();
  {
    eng::World world;
    fuzz::bootGame(world);
    eng::Result<eng::SceneId> loaded = eng::SceneId{};
    if (scene == "-") {
      loaded = world.scenes().loadFromText(eol == std::string::npos ? std::string() : input.substr(eol + 1),
                                           "fuzz.json", eng::LoadSceneMode::Single);
    } else {
      const char* chosen = kScenes[0];
      for (const char* s : kScenes)
        if (scene == s || scene == std::string(s).substr(std::string(s).rfind('/') + 1)) chosen = s;
      loaded = world.scenes().loadNow(chosen);
    }
    if (loaded) {
      world.runFrames(1, 0);
      const Tamsel::LevelPlan plan = Tamsel::readLevelPlan(world);
      const auto image = Tamsel::drawLevelPlan(plan, fold(w), fold(h), font.value(), scene);
      fuzz::expect(image.width() == fold(w) && image.height() == fold(h), "the picture has the size asked for");
    } else {
      fuzz::expect(!loaded.error().empty(), "a refused scene says why");
    }
  }
  fuzz::resetPackage();
  return 0;
}
