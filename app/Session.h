// One run's set-up, shared by the headless, screenshot and window runners: the random seed,
// the preference store, the World and the game's boot, in that order.
//
// The preference store is always the data folder's (--data-dir, else the user's data
// folder), so every form of the executable sees the same stored keys (first-run flags,
// settings, ad flags) a player's run would. Only when that file cannot be opened does the
// run keep its keys in memory, with a warning.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace tiptoe {

struct SessionOptions {
  std::string sceneDir;                       // where scene names resolve
  std::string dataDir;                        // empty: the user's data folder
  unsigned long long seed = 0;                // --seed
  eng::Clock* clock = nullptr;                // null: a manual clock the runner steps
  std::unique_ptr<eng::AudioBackend> audio;   // null: the silent backend
  std::string language{};                     // --lang: this run's language over the stored one
  std::vector<std::string> preferredLocales{};  // the system's, best first; none: English
  int mode = -1;                              // --mode: stored as the menu's card would; -1: left as stored
};

// Sets the run up and returns its booted world, or prints the error and returns null (the
// caller exits with status 2).
std::unique_ptr<eng::World> openSession(SessionOptions options);

}  // namespace tiptoe
