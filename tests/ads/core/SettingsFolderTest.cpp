// A folder, or a name that cannot be a file, where a settings file of the package or of a
// simulated SDK should be: each loader refuses it in one line that names the path and why,
// and nothing it governs changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "ads/AdsTypes.h"
#include "ads/controller/AdsIds.h"
#include "ads/core/AdPlacements.h"
#include "ads/core/DataDirectory.h"
#include "ads/core/EndpointSettings.h"
#include "ads/device/AdsSettings.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "sdk/direct/DirectAdSdk.h"
#include "sdk/mediation/SimulatedMediationSettings.h"

namespace {

namespace fs = std::filesystem;

TEST(SettingsFolder, EveryLoaderRefusesAFolderInOneLine) {
  const fs::path dir = fs::path(testing::TempDir()) / ("settings-folder-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = dir.string();
  const std::string expected = path + ": cannot be read: is a directory";
  const std::string idsBefore = AdsIds::RewardedAdUnitId();
  const struct {
    const char* what;
    std::function<std::string()> load;  // the error line
  } loaders[] = {
      {"endpoints", [&] { return ads::EndpointSettings::loadFile(path).error(); }},
      {"endpoints for a run", [&] { return ads::EndpointSettings::use(path).error(); }},
      {"ad ids", [&] { return AdsIds::loadFile(path).error(); }},
      {"placements", [&] { return ads::AdPlacements::loadFile(path).error(); }},
      {"mediation", [&] { return sdk::mediation::SimulatedMediationSettings::loadFile(path).error(); }},
      {"direct", [&] { return sdk::direct::SimulatedDirectSettings::loadFile(path).error(); }},
  };
  for (const auto& l : loaders) EXPECT_EQ(l.load(), expected) << l.what;
  EXPECT_EQ(AdsIds::RewardedAdUnitId(), idsBefore) << "a refused file changes nothing";
  fs::remove_all(dir);
}

// The scene's AdsSettings names its file; one that names the data folder itself, a NUL or
// another folder is an error line at Awake, and the settings keep their defaults.
TEST(SettingsFolder, AnAdsSettingsFileThatIsNoFileLeavesTheDefaults) {
  ads::registerAdsTypes(eng::TypeRegistry::instance());
  eng::Log::setStderr(false);
  const struct {
    std::string file, expected;
  } cases[] = {
      {"", ": cannot be read: is a directory"},
      {std::string(1, '\0'), "\\0: cannot be read: the name holds a NUL byte"},
      {"/tmp", "AdsSettings: /tmp: cannot be read: is a directory"},
  };
  for (const auto& c : cases) {
    eng::World world;
    eng::LogCapture log;
    auto* obj = world.createObject("Ads");
    obj->setActive(false);
    auto* settings = obj->addComponent<AdsSettings>();
    settings->file = c.file;
    obj->setActive(true);
    EXPECT_FALSE(settings->loaded()) << c.expected;
    ASSERT_EQ(log.lines().size(), 1u) << c.expected;
    EXPECT_NE(log.lines()[0].message.find(c.expected), std::string::npos) << log.lines()[0].message;
  }
  eng::Log::setStderr(true);
}

}  // namespace
