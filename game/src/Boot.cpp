#include "game/Boot.h"

#include <memory>

#include "engine/audio/AudioService.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/FileText.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsService.h"
#include "engine/platform/ControlSettings.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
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
  return {};
}

}  // namespace Tamsel
