// A scene as text, booted as the game boots a level (every component type, the engine's
// services, the clip catalogue), then a few frames run. A scene the loader refuses must come
// back as one error; one it accepts must run. Each input gets a fresh world, a memory store
// and the ads package's statics at their defaults, so that a crash replays from its input.
//
// With TIPTOE_FUZZ_WRITE_DICT=FILE it writes the format's dictionary instead (the object
// keys, then every component type, field, enumeration name and method of the registry) and
// exits, so the dictionary follows the registry; scripts/fuzz does this before each run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "GameWorld.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"

namespace {

// A dictionary entry: the word as a quoted JSON string (the registry's names need no escapes).
std::string entry(const std::string& word) { return "\"\\\"" + word + "\\\"\""; }

void writeDictionary(const char* path) {
  std::set<std::string> words = {"objects",  "name",     "active",   "layer", "tag",   "position",
                                 "rotation", "scale",    "components", "children", "dontDestroyOnLoad",
                                 "type",     "fields"};
  const nlohmann::json types = eng::describeTypes(eng::TypeRegistry::instance());
  for (const auto& t : types["types"]) {
    words.insert(t["name"].get<std::string>());
    for (const auto& f : t["fields"]) {
      words.insert(f["name"].get<std::string>());
      if (f.contains("values"))
        for (const auto& c : f["values"]) words.insert(c.get<std::string>());
    }
    for (const auto& m : t["methods"]) words.insert(m["name"].get<std::string>());
  }
  std::ofstream out(path);
  out << "# The scene format's keys and the registry's component types, fields and methods.\n";
  for (const auto& w : words)
    if (w.find_first_of("\"\\") == std::string::npos) out << entry(w) << "\n";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Tamsel::registerGameTypes(eng::TypeRegistry::instance());
  if (const char* path = std::getenv("TIPTOE_FUZZ_WRITE_DICT")) {
    writeDictionary(path);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::freshStart();
  {
    eng::World world;
    fuzz::bootGame(world);
    auto loaded = world.scenes().loadFromText(fuzz::text(data, size), "fuzz.json", eng::LoadSceneMode::Single);
    if (loaded) {
      world.runFrames(5, world.time().fixedDeltaTime);
    } else {
      fuzz::expect(!loaded.error().empty(), "a refused scene says why");
    }
  }
  fuzz::resetPackage();
  return 0;
}
