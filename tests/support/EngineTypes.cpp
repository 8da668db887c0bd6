// Every test program registers the engine's component types once, before any test runs, as
// the game's boot does: a test's own World then loads scenes of engine components without a
// boot of its own.
#include "engine/boot/EngineTypes.h"
#include "engine/core/TypeRegistry.h"

namespace {
const bool kEngineTypesRegistered = [] {
  eng::registerEngineTypes(eng::TypeRegistry::instance());
  return true;
}();
}  // namespace
