// A world with the driver's test room (tests/drive/Room.json) loaded and a driver whose answer
// lines and key store the test holds.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/driver/ScriptDriver.h"
#include "engine/storage/KeyValueStore.h"

namespace test {

class DriverFixture : public ::testing::Test {
 protected:
  DriverFixture() {
    auto id = world.scenes().loadNow(TIPTOE_SOURCE_DIR "/tests/drive/Room.json");
    EXPECT_TRUE(id) << id.error();
    // Let the player settle on the floor.
    world.runFrames(5, world.time().fixedDeltaTime);
  }

  // Loads and runs a script; a load error is a test failure.
  eng::DriveState play(std::string_view script) {
    auto st = driver.load(script, "test.json");
    EXPECT_TRUE(st) << st.error();
    return st ? driver.run() : eng::DriveState::Failed;
  }
  // The answer lines, parsed.
  nlohmann::json answer(std::size_t i) const {
    EXPECT_LT(i, lines.size());
    return i < lines.size() ? nlohmann::json::parse(lines[i]) : nlohmann::json();
  }
  eng::GameObject& object(const char* path) const {
    auto* o = world.findAny(path);
    EXPECT_TRUE(o) << path;
    return *o;
  }

  eng::World world;
  std::vector<std::string> lines;
  std::unique_ptr<eng::KeyValueStore> store = eng::makeMemoryStore();
  eng::ScriptDriver driver{world, [this] {
                             eng::DriverSettings s;
                             s.store = store.get();
                             s.output = [this](const std::string& line) { lines.push_back(line); };
                             return s;
                           }()};
};

}  // namespace test
