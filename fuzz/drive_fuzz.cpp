// A driver script, parsed and played on the driver's small test room (tests/drive/Room.json)
// for at most kFrames frames. A script the parser refuses must come back as one error; one
// it accepts must run, finish or fail with a message, without touching a file.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/boot/EngineTypes.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/driver/ScriptDriver.h"
#include "engine/storage/KeyValueStore.h"

namespace {

constexpr int kFrames = 300;  // 6 game seconds at the fixed step: enough for a few steps

const std::string& room() {
  static const std::string text = [] {
    std::ifstream in(TIPTOE_SOURCE_DIR "/tests/drive/Room.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }();
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::registerEngineTypes(eng::TypeRegistry::instance());
  fuzz::expect(!room().empty(), "the test room is readable");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  auto store = eng::makeMemoryStore();
  eng::World world;
  auto loaded = world.scenes().loadFromText(room(), "Room.json", eng::LoadSceneMode::Single);
  fuzz::expect(static_cast<bool>(loaded), "the test room loads");
  eng::DriverSettings settings;
  settings.store = store.get();
  settings.output = [](const std::string& line) { fuzz::expect(!line.empty(), "an answer is a line"); };
  eng::ScriptDriver driver(world, settings);
  auto st = driver.load(fuzz::text(data, size), "fuzz.jsonl");
  if (!st) {
    fuzz::expect(!st.error().empty(), "a refused script says why");
    return 0;
  }
  const double dt = world.time().fixedDeltaTime;
  for (int frame = 0; frame < kFrames && driver.beforeFrame() == eng::DriveState::Running; ++frame)
    world.runFrames(1, dt);
  if (driver.state() == eng::DriveState::Failed) {
    const eng::DriveFailure& f = driver.failure();
    fuzz::expect(!f.message.empty(), "a failed run says why");
    fuzz::expect(f.exitStatus == 1 || f.exitStatus == 2, "a failed run exits with 1 or 2");
  }
  return 0;
}
