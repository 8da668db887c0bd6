// Registers every game component type with the engine's type registry. Call once before a
// game scene loads (the executable and the game tests do).
#pragma once

namespace eng {
class TypeRegistry;
}

namespace Tamsel {
void registerGameTypes(eng::TypeRegistry& registry);
}
