#include "game/Boot.h"

#include <memory>

#include "engine/audio/AudioService.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/FileText.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/locale/Localisation.h"
#include "engine/physics/PhysicsService.h"
#include "engine/platform/ControlSettings.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/core/Data.h"
#include "game/core/Tweens.h"

namespace Tamsel {

eng::Status bootWorld(eng::World& world, BootOptions options) {
  registerGameTypes(eng::TypeRegistry::instance());
  if (!options.sceneDirectory.empty()) world.scenes().setSceneDirectory(options.sceneDirectory);
  eng::PhysicsService::of(world);
  // A device with a network, so that the connectivity alert and the ads behave the same on
  // every machine: a script turns it off with {"query": "network"}; a window puts the host's
  // own interfaces in its place.
  if (!world.service<eng::NetworkReachability>())
    world.addService<eng::NetworkReachability>(std::make_unique<eng::FakeNetworkReachability>());
  if (options.device) options.device(world);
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
