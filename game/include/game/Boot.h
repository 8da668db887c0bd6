// Boot: everything a world needs before a game scene loads: the game's component types,
// the engine services gameplay uses (physics, tweens, input, UI, audio with the clip
// catalogue of the scene folder). The executable, the driver and the game tests call it.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Result.h"
#include "engine/core/World.h"

namespace Tamsel {

struct BootOptions {
  std::string sceneDirectory;                  // holds clips.json and the scenes
  std::unique_ptr<eng::AudioBackend> audio;    // null: the silent backend
  // Installs the device's platform services (the Android bridge) once the network is in
  // place; empty: none (the package installs its default bridge when first asked).
  std::function<void(eng::World&)> device = {};
};

// Installs the services on `world`; fails only on a bad clip catalogue.
eng::Status bootWorld(eng::World& world, BootOptions options);

}  // namespace Tamsel
