// Prefs: the process-wide store slot behind the static facade, and the data directory.
#include <cstdlib>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace eng {
namespace {

std::unique_ptr<KeyValueStore>& slot() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}

// An unset and an empty variable mean the same to the XDG rules.
const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && v[0] != '\0' ? v : nullptr;
}

}  // namespace

std::unique_ptr<KeyValueStore> Prefs::install(std::unique_ptr<KeyValueStore> store) {
  auto previous = std::move(slot());
  slot() = std::move(store);
  return previous;
}

KeyValueStore& Prefs::store() {
  auto& s = slot();
  if (!s) s = makeMemoryStore();
  return *s;
}

std::string defaultDataDir() {
  // XDG requires an absolute path; a relative one is to be ignored.
  if (const char* xdg = env("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/tiptoe";
  if (const char* home = env("HOME")) return std::string(home) + "/.local/share/tiptoe";
  return "./tiptoe-data";
}

}  // namespace eng
