// Boot: everything a world needs before a game scene loads: the game's component types,
// the engine services gameplay uses (physics, tweens, input, UI, audio with the clip
// catalogue of the scene folder). The executable, the driver and the game tests call it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Result.h"
#include "engine/core/World.h"

namespace Tamsel {

struct BootOptions {
  std::string sceneDirectory;                  // holds clips.json, locale/ and the scenes
  std::unique_ptr<eng::AudioBackend> audio;    // null: the silent backend
  // The language for this run only ("ru"), over the stored choice; empty: none.
  std::string language{};
  // The system's preferred locales, best first ("pt-BR"), used while nothing is stored.
  std::vector<std::string> preferredLocales{};
  // Installs the device's platform services (the Android bridge) once the network is in
  // place; empty: none (the package installs its default bridge when first asked).
  std::function<void(eng::World&)> device = {};
};

// Installs the services on `world`; fails only on a bad clip catalogue or an unknown
// BootOptions::language. A broken catalogue entry is logged and stays English.
eng::Status bootWorld(eng::World& world, BootOptions options);

// The language in force at start-up: a run's own, else the stored "Language_", else the
// first preferred locale with a catalogue, else English.
std::string startupLanguage(const eng::World& world, const BootOptions& options);

}  // namespace Tamsel
