#include "game/Boot.h"

#include <memory>

#include "engine/audio/AudioService.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/FileText.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/driver/ScriptDriver.h"
#include "engine/input/Input.h"
#include "engine/locale/Localisation.h"
#include "engine/platform/ControlSettings.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/physics/PhysicsService.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "sdk/android/AndroidBridge.h"
#include "game/ads/AdsQueries.h"
#include "game/Summary.h"
#include "game/core/Data.h"
#include "game/hub/Tweens.h"
#include "game/tasks/TaskManager.h"

namespace Tamsel {

eng::Status bootWorld(eng::World& world, BootOptions options) {
  registerGameTypes(eng::TypeRegistry::instance());
  // The driver's "task" query: the current task's number, the objective and whether the
  // level is complete. With "set": N it first makes task N current (stored and started, as
  // a play-through that reached it), so a script can try a rule that belongs to a late task.
  eng::ScriptDriver::addQuery("task", [](const eng::Json& args) -> eng::Result<eng::Json> {
    if (args.contains("set")) {
      TaskManager* tm = TaskManager::instance.get();
      if (!tm) return eng::Result<eng::Json>::fail("\"set\": the scene has no task manager");
      const eng::Json& n = args["set"];
      const int count = static_cast<int>(tm->tasks.size());
      if (!n.is_number_integer() || n.get<int>() < 0 || n.get<int>() >= count)
        return eng::Result<eng::Json>::fail("\"set\" expects a task number from 0 to " + std::to_string(count - 1));
      Data::SetData_Int(Data::TaskNumber, n.get<int>());
      tm->Init_Task();
    }
    return gameSummary();
  }, {"set"});
  registerAdsQueries();
  if (!options.sceneDirectory.empty()) world.scenes().setSceneDirectory(options.sceneDirectory);
  eng::PhysicsService::of(world);
  // A device with a network, so that the connectivity alert and the ads behave the same on
  // every machine: a script turns it off with {"query": "network"}; a window puts the host's
  // own interfaces in its place.
  if (!world.service<eng::NetworkReachability>())
    world.addService<eng::NetworkReachability>(std::make_unique<eng::FakeNetworkReachability>());
  // Android 12L: the notification permission is never asked, so no system dialog sends a
  // scripted run to the background; a window (and a test that poses a newer device) installs
  // Android 14, which asks.
  if (!sdk::android::SimulatedAndroidBridge::find(world))
    sdk::android::SimulatedAndroidBridge::install(world, {.sdkInt = 32});
  eng::InputState::of(world);
  eng::ControlSettings::inForce(world);
  eng::ui::UiSystem::of(world);
  Tweens(world);
  auto& audio = eng::AudioService::install(world, std::move(options.audio));
  std::string catalogue = world.scenes().sceneDirectory() + "/clips.json";
  if (eng::fileExists(catalogue))
    if (auto st = audio.clips().loadFile(catalogue); !st) return st;
  // The synthesised sounds, after the catalogue (a catalogue entry replaces a clip whole).
  // They are rendered on first play, so headless runs never pay for them.
  eng::addSynthClips(audio.clips());
  auto& languages = eng::locale::Localisation::of(world);
  languages.loadFolder(world.scenes().sceneDirectory() + "/locale");  // none there: English only
  if (!options.language.empty() && languages.match(options.language).empty()) {
    std::string known;
    for (const std::string& l : languages.languages()) known += (known.empty() ? "" : ", ") + l;
    return eng::Status::fail("language \"" + options.language + "\" has no catalogue (the languages: " + known + ")");
  }
  languages.setLanguage(startupLanguage(world, options));
  return {};
}

std::string startupLanguage(const eng::World& world, const BootOptions& options) {
  const eng::locale::Localisation* languages = eng::locale::Localisation::find(world);
  if (!languages) return std::string(eng::locale::kSourceLanguage);
  if (std::string m = languages->match(options.language); !m.empty()) return m;
  if (std::string m = languages->match(Data::GetData_String(Data::Language)); !m.empty()) return m;
  return languages->pick(options.preferredLocales);
}

}  // namespace Tamsel
