// LoadSceneManager: the named scene replaces every open scene once `delay` seconds of game
// time have passed since the object started; a pause holds it back; a bad name loads nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "ads/AdsTypes.h"
#include "ads/utils/LoadSceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace {

namespace fs = std::filesystem;

// Loads a first scene from JSON text, lets its loader component wait out the delay, and checks
// which scene and objects remain. The scene directory holds Next.json alone, so a switch to "Next"
// can succeed while another name has no file behind it. A test calls start() once per scene and
// then steps the world with run(), in frames short enough to stop just before or after the delay.
class SceneSwitch : public ::testing::Test {
 protected:
  // The process id and the test name keep the directories of tests running side by side apart.
  SceneSwitch()
      : dir_(fs::temp_directory_path() / ("tiptoe_loadscene_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    ads::registerAdsTypes(eng::TypeRegistry::instance());
    fs::create_directories(dir_);
    std::ofstream(dir_ / "Next.json") << R"({"objects": [{"name": "Arrived"}]})";
    world.scenes().setSceneDirectory(dir_.string());
  }
  ~SceneSwitch() override { fs::remove_all(dir_); }

  // The first scene: the loader and an object that a single-mode load must take away.
  LoadSceneManager* start(const std::string& fields) {
    // `fields` is pasted in as it stands, so it must be a complete JSON object; "{}" leaves the
    // component's defaults.
    const std::string json = R"({"objects": [{"name": "Old"}, {"name": "Loader", "components": [)"
                             R"({"type": "LoadSceneManager", "fields": )" + fields + "}]}]}";
    auto r = world.scenes().loadFromText(json, "Start.json", eng::LoadSceneMode::Single);
    EXPECT_TRUE(r) << r.error();
    auto* loader = world.find("Loader");
    // Null when the object or its component is not there, so callers assert on the result before
    // using it.
    return loader ? loader->getComponent<LoadSceneManager>() : nullptr;
  }
  void run(double seconds) { world.runFor(seconds, 0.02); }
  std::string active() { return world.scenes().activeScene() ? world.scenes().activeScene()->name : ""; }

  fs::path dir_;
  eng::World world;
};

TEST_F(SceneSwitch, TheNamedSceneReplacesEveryOpenSceneAfterTheDelayOfGameTime) {
  ASSERT_NE(start(R"({"delay": 2, "sceneName": "Next"})"), nullptr);
  run(0.5);
  world.time().timeScale = 0;  // paused: no game time passes
  run(5);
  EXPECT_EQ(active(), "Start");
  world.time().timeScale = 1;
  run(1.4);
  EXPECT_EQ(active(), "Start") << "1.9 s of game time";
  // Game time is now 0.5 + 1.4 + 0.2 = 2.1 s, past the delay of 2; the 5 paused seconds add
  // nothing.
  run(0.2);
  EXPECT_EQ(active(), "Next");
  EXPECT_NE(world.find("Arrived"), nullptr);
  EXPECT_EQ(world.findAny("Old"), nullptr) << "single mode: the first scene is gone";
  EXPECT_EQ(world.findAny("Loader"), nullptr);
  EXPECT_EQ(world.scenes().loadedScenes().size(), 1u);
}

TEST_F(SceneSwitch, TheDefaultsAreThreeSecondsAndTheMainMenu) {
  // No frame is run, so the fields are read before a load can be tried.
  LoadSceneManager* loader = start("{}");
  ASSERT_NE(loader, nullptr);
  EXPECT_FLOAT_EQ(loader->delay, 3);
  EXPECT_EQ(loader->sceneName, "MainMenu");
}

TEST_F(SceneSwitch, AMissingOrEmptySceneNameLoadsNothing) {
  for (const char* fields : {R"({"delay": 0.5, "sceneName": "Nowhere"})", R"({"delay": 0.5, "sceneName": ""})"}) {
    SCOPED_TRACE(fields);
    // Created anew for each case, so a warning from the first name cannot satisfy the check for
    // the second.
    eng::LogCapture log;
    ASSERT_NE(start(fields), nullptr);
    run(1);
    EXPECT_EQ(active(), "Start");
    // The old object must survive: a failed load may not clear the open scene first.
    EXPECT_NE(world.find("Old"), nullptr);
    bool warned = false;
    for (const auto& line : log.lines()) warned |= line.level >= eng::LogLevel::Warning;
    EXPECT_TRUE(warned) << "the failure is in the log";
  }
}

}  // namespace
