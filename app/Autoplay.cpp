#include "Autoplay.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

namespace tiptoe {

std::unique_ptr<Tamsel::AutoPlayer> openAutoplay(eng::World& world, std::uint64_t seed) {
  // The run's warnings and errors go into its summary line; stdout keeps only the JSON lines.
  eng::Log::setStderr(false);
  Tamsel::AutoplaySettings settings;
  settings.seed = seed;
  // TIPTOE_AUTOPLAY_CATCH=TASK[:dog|:parent] fixes the catch, to follow one in a level.
  if (const char* v = std::getenv("TIPTOE_AUTOPLAY_CATCH"); v && *v) {
    settings.catchAtTask = std::atoi(v);
    const std::string_view s(v);
    if (s.ends_with(":dog")) settings.catcher = Tamsel::AutoplaySettings::Catcher::Dog;
    if (s.ends_with(":parent")) settings.catcher = Tamsel::AutoplaySettings::Catcher::Parent;
  }
  // TIPTOE_AUTOPLAY_TRACE=1 prints every script the bot plays on stderr, to follow a level.
  if (const char* v = std::getenv("TIPTOE_AUTOPLAY_TRACE"); v && *v && std::string_view(v) != "0")
    settings.trace = [](double t, const std::string& steps) { std::fprintf(stderr, "%.2f %s\n", t, steps.c_str()); };
  return std::make_unique<Tamsel::AutoPlayer>(world, settings);
}

int playAutoplay(Tamsel::AutoPlayer& bot, std::uint64_t seed) {
  const Tamsel::AutoplayResult& result = bot.run();
  std::printf("%s\n", result.summary(seed).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  std::fflush(stdout);
  return result.escaped ? 0 : 1;
}

}  // namespace tiptoe
