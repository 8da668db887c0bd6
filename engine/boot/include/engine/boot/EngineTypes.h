// registerEngineTypes: the engine's boot. Registers every engine module's component types,
// lowest layer first, so that a type's base is always known before the type. The game's and
// the ads package's registrations call it before their own; the app's session set-up and the
// tests reach it through them. Each module keeps its own list (engine/<module>/<Module>Types.h).
#pragma once

namespace eng {

class TypeRegistry;

void registerEngineTypes(TypeRegistry& registry);

}  // namespace eng
