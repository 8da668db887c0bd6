/*
 * The prefixed string is built only on failure; a passing check allocates nothing here.
 */
#include "game/core/CustomDebug.h"

#include <string>

#include "engine/core/Log.h"

namespace Tamsel {

void CustomDebug::Assert(bool condition, std::string_view message) {
  if (!condition) eng::Log::error("[Assert Failed] " + std::string(message));
}

}  // namespace Tamsel
